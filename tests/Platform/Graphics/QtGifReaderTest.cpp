/*
 * Feeds byte strings to UIImage::imageWithData and checks that the good one becomes a picture and
 * the bad ones give null. One small animation is the good input, and two of the bad ones are made
 * from it by cutting it short or overwriting its sides. The reader is reached through the UIImage
 * call, not directly.
 */
#include "Platform/Graphics/QtGifReader.h"

#include <array>
#include <optional>
#include <string>

#include "Platform/UIKit/UIImage.h"
#include "tests/support/QtScreenTest.h"

namespace quenta::test {
namespace {

// The Qt application (offscreen) installs the reader, as in the programs.
using QtGifReaderTest = QtScreenTest;

// 3 x 2 pixels, two frames: red, then blue.
const Bytes kTwoFrames = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41,
    0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02,
    0x00, 0x00, 0x02, 0x02, 0x84, 0x5f, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x02, 0x02, 0x84, 0x5f, 0x00,
    0x3b};

// The picture and its first frame's sides set to 65535 x 65535: four gigapixels.
Bytes bomb() {
    Bytes bytes = kTwoFrames;
    // A side is two bytes, both 0xff here, which read as 0xffff = 65535. The offsets follow the
    // layout of kTwoFrames, so adding or removing bytes there moves them.
    for (const size_t side : {6u, 8u, 51u, 53u}) bytes[side] = bytes[side + 1] = 0xff;
    return bytes;
}

TEST_F(QtGifReaderTest, PicturesReadTheirFirstFrameAndAnythingElseIsRefused) {
    struct Case {
        std::string what;
        Bytes bytes;
        std::optional<Size> size;  // none: refused
    };
    const Case cases[] = {
        {"an animated GIF", kTwoFrames, Size{3, 2}},
        {"a GIF cut inside its first frame", Bytes(kTwoFrames.begin(), kTwoFrames.begin() + 50), std::nullopt},
        {"a GIF over the pixel limit", bomb(), std::nullopt},
        {"text after the signature", Bytes{'G', 'I', 'F', '8', '9', 'a', ' ', 'h', 'i'}, std::nullopt},
        {"a picture of another format", Bytes{'B', 'M', 0, 0, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = UIImage::imageWithData(c.bytes);
        // Fatal, because the lines below dereference both the picture and the expected size.
        ASSERT_EQ(image != nullptr, c.size.has_value());
        if (!image) continue;
        EXPECT_EQ(image->size(), *c.size);
        // Column 2 of row 1 is the last pixel of the 3 x 2 picture, so the frame must have been
        // read to its end.
        const uint8_t* pixel = image->bitmap().pixel(2, 1);
        EXPECT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::array<int, 4>{255, 0, 0, 255}))
            << "the first frame, red";
        EXPECT_FALSE(image->pngData().empty()) << "what the photo album writes";
    }
}

}  // namespace
}  // namespace quenta::test

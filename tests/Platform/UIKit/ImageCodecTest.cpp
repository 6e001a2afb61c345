/*
 * Checks the picture codecs and the EXIF orientation reader, mostly with data made on the spot.
 * Bitmaps are encoded and decoded again, and encoded files are then cut, overwritten or given a
 * hand-built EXIF segment. Bad pictures must give no image, while bad EXIF data only falls back to
 * orientation 1.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/UIKit/ExifOrientationReader.h"
#include "Platform/UIKit/JPEGCodec.h"
#include "Platform/UIKit/PNGCodec.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {
namespace {

// A picture with a different colour in each quarter and a half-transparent stripe.
Bitmap quarters(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bitmap.pixel(x, y);
            const bool right = x >= width / 2, bottom = y >= height / 2;
            // The quarters are (200, 180, 20) and (0, 180, 20) above, (200, 40, 20) and (0, 40,
            // 220) below, so a swapped axis or channel shows up.
            p[0] = right ? 0 : 200;
            p[1] = bottom ? 40 : 180;
            p[2] = right && bottom ? 220 : 20;
            p[3] = 255;
        }
    }
    return bitmap;
}

TEST(ImageCodecTest, PngKeepsPixelsAndTransparencyExactly) {
    Bitmap bitmap = quarters(6, 4);
    const uint8_t halfRed[4] = {128, 0, 0, 128};  // premultiplied red at half alpha
    // Exact equality can hold here: 128 over alpha 128 is full red, 255, in PNG's unpremultiplied
    // form, and it comes back as 128.
    std::memcpy(bitmap.pixel(0, 0), halfRed, 4);
    std::memset(bitmap.pixel(1, 0), 0, 4);
    const Bitmap decoded = PNGCodec::decode(PNGCodec::encode(bitmap));
    ASSERT_EQ(decoded.width, 6);
    ASSERT_EQ(decoded.height, 4);
    EXPECT_EQ(decoded.rgba, bitmap.rgba);
}

TEST(ImageCodecTest, JpegKeepsSizeAndColoursClosely) {
    const Bitmap bitmap = quarters(32, 32);
    const Bitmap decoded = JPEGCodec::decode(JPEGCodec::encode(bitmap, 0.9));
    ASSERT_EQ(decoded.width, 32);
    ASSERT_EQ(decoded.height, 32);
    // The colours change at 16, and every sample lies well away from there, where JPEG would smear
    // one quarter into the next.
    for (auto [x, y] : {std::pair{4, 4}, {28, 4}, {4, 28}, {28, 28}}) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(decoded.pixel(x, y)[c], bitmap.pixel(x, y)[c], 6) << x << "," << y;
    }
}

TEST(ImageCodecTest, LowerJpegQualityGivesFewerBytes) {
    Bitmap noise(64, 64);
    uint32_t state = 7;
    // The fixed start value gives the same noise on each run. Unsigned overflow wraps by
    // definition, and the top byte is used because the low bits of such a generator repeat
    // quickly.
    for (auto& byte : noise.rgba) byte = static_cast<uint8_t>((state = state * 1664525 + 1013904223) >> 24);
    EXPECT_LT(JPEGCodec::encode(noise, 0.3).size(), JPEGCodec::encode(noise, 1.0).size());
}

// Changes the size in the first frame header (SOF0) of a JPEG.
Bytes withDeclaredSize(Bytes jpeg, uint16_t width, uint16_t height) {
    // Starts after the two-byte start marker; the bound keeps the size fields within the data.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // A two-byte length and one precision byte follow the marker, so height comes first,
            // at offset 5, and width at 7. The high byte goes first: 60000 is stored as EA 60.
            jpeg[i + 5] = height >> 8, jpeg[i + 6] = height & 0xFF;
            jpeg[i + 7] = width >> 8, jpeg[i + 8] = width & 0xFF;
            return jpeg;
        }
    }
    // Without this failure, a JPEG with another kind of frame header would come back unchanged and
    // the cases using it would test nothing.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(ImageCodecTest, BadDataGivesNoImage) {
    const Bytes jpeg = JPEGCodec::encode(quarters(64, 64), 0.9);
    const Bytes png = PNGCodec::encode(quarters(64, 64));
    Bytes corruptJpeg = jpeg;
    // The last two bytes, the end marker, stay in place, so the file still looks complete.
    for (size_t i = corruptJpeg.size() / 2; i < corruptJpeg.size() - 2; ++i) corruptJpeg[i] = 0xFF;
    // The helpers take their JPEG by value, so each case damages its own copy. At four bytes a
    // pixel, 60000 x 60000 would need 14.4 GB, so the declared size alone must not be trusted.
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"text", toBytes("this is not a picture at all")},
        {"JPEG start only", Bytes(jpeg.begin(), jpeg.begin() + 2)},
        {"truncated JPEG", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3))},
        {"JPEG declaring 60000 x 60000", withDeclaredSize(jpeg, 60000, 60000)},
        {"JPEG declaring zero width", withDeclaredSize(jpeg, 0, 64)},
        {"JPEG with its data overwritten", corruptJpeg},
        {"PNG signature only", Bytes(png.begin(), png.begin() + 8)},
        {"truncated PNG", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIImage::imageWithData(c.data), nullptr) << c.name;
    }
    // Encoding an empty bitmap gives no bytes, not a file without pixels.
    EXPECT_TRUE(JPEGCodec::encode(Bitmap(), 1).empty());
    EXPECT_TRUE(PNGCodec::encode(Bitmap()).empty());
    EXPECT_EQ(UIImage::imageWithBitmap(Bitmap(0, 0)), nullptr);
    EXPECT_EQ(UIImage::imageWithContentsOfFile("/nonexistent/picture.png"), nullptr);
}

// An APP1 segment holding one TIFF directory with the given entry, inserted after the JPEG's start.
Bytes withExif(Bytes jpeg, bool bigEndian, uint16_t tag, uint16_t type, uint16_t value, size_t cut = 0) {
    auto put16 = [&](Bytes& out, uint16_t v) {
        if (bigEndian) out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)});
        else out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    // Both halves and the bytes within them follow the chosen order: 8 becomes 00 00 00 08 or 08
    // 00 00 00.
    auto put32 = [&](Bytes& out, uint32_t v) {
        if (bigEndian) put16(out, uint16_t(v >> 16)), put16(out, uint16_t(v));
        else put16(out, uint16_t(v)), put16(out, uint16_t(v >> 16));
    };
    // The length is given because the string would otherwise end at the first zero byte.
    Bytes payload = toBytes(std::string("Exif\0\0", 6));
    payload.insert(payload.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
    put16(payload, 42);
    // Offsets count from the byte-order mark, so 8 points just past this header of 2 + 2 + 4
    // bytes.
    put32(payload, 8);
    put16(payload, 1);
    put16(payload, tag);
    put16(payload, type);
    put32(payload, 1);
    // The value field is four bytes wide; a SHORT fills the first two and zeros pad the rest. The
    // last four zeros say that no further directory follows.
    put16(payload, value);
    put16(payload, 0);
    put32(payload, 0);
    // Cutting before the length is worked out keeps the segment itself well formed. A cut of 12
    // drops the count, the value and the next-directory offset.
    payload.resize(payload.size() - cut);
    // The length counts its own two bytes but not the marker: 32 bytes of payload give 34.
    const size_t length = payload.size() + 2;
    Bytes segment{0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

TEST(ExifOrientationReaderTest, ReadsTheTagInBothByteOrdersAndIgnoresAnythingMalformed) {
    const Bytes jpeg = JPEGCodec::encode(quarters(16, 16), 0.8);
    Bytes lyingLength = withExif(jpeg, true, 0x0112, 3, 6);
    lyingLength[4] = 0xFF;  // the segment claims to run past the end of the file
    const struct {
        const char* name;
        Bytes data;
        int expected;
    } cases[] = {
        {"no EXIF", jpeg, 1},
        {"big-endian 6", withExif(jpeg, true, 0x0112, 3, 6), 6},
        {"little-endian 8", withExif(jpeg, false, 0x0112, 3, 8), 8},
        {"little-endian 3", withExif(jpeg, false, 0x0112, 3, 3), 3},
        {"value out of range", withExif(jpeg, true, 0x0112, 3, 9), 1},
        {"another tag only", withExif(jpeg, true, 0x010F, 3, 6), 1},
        {"not a SHORT", withExif(jpeg, true, 0x0112, 4, 6), 1},
        {"directory cut short", withExif(jpeg, false, 0x0112, 3, 6, 12), 1},
        {"segment longer than the file", lyingLength, 1},
        {"not a JPEG", toBytes("Exif\0\0MM"), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ExifOrientationReader::orientationOfJPEG(c.data), c.expected) << c.name;

    // The same tag must also reach the image when it is loaded the usual way.
    const auto turned = UIImage::imageWithData(withExif(jpeg, true, 0x0112, 3, 6));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->imageOrientation(), ImageOrientation::right);
}

}  // namespace
}  // namespace quenta

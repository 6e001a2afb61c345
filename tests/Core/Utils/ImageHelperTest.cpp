/*
 * Builds small pictures from paint functions, passes them through the image helpers and checks
 * sizes, scales and single pixels. Sizes are in points while `at` and the bitmap widths count
 * pixels, so a result at scale 2 has twice as many pixels as points on each side. Several helpers
 * take their scale from the main screen, which the fixture resets to 2 around each test. Pictures
 * also travel through JPEG and PNG data, where lossy steps are compared with a tolerance and exact
 * ones without.
 */
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Core/Utils/ImageHelper.h"
#include "Core/Utils/ImageHelperCategories.h"
#include "Core/Utils/ViewImages.h"
#include "Platform/UIKit/UIScreen.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using Pixel = std::array<uint8_t, 4>;

// Calls `paint` once per pixel, row by row from the top left, so a paint function that keeps state
// gives a repeatable picture. Width and height are stored pixels: at scale 2 the point size is
// half of them, and a sideways orientation swaps the two in the reported size.
std::shared_ptr<UIImage> makeImage(int width, int height, const std::function<Pixel(int x, int y)>& paint,
                                   double scale = 1, ImageOrientation orientation = ImageOrientation::up) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = paint(x, y);
            std::copy(p.begin(), p.end(), bitmap.pixel(x, y));
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap), scale, orientation);
}

std::shared_ptr<UIImage> flat(int width, int height, Pixel colour = {200, 30, 30, 255}, double scale = 1) {
    return makeImage(width, height, [&](int, int) { return colour; }, scale);
}

// Coordinates are stored pixels, not points, and no orientation is applied. The caller must stay
// inside the bitmap and pass a picture that is not null.
Pixel at(const std::shared_ptr<UIImage>& image, int x, int y) {
    const uint8_t* p = image->bitmap().pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

class ImageHelperTest : public ::testing::Test {
protected:
    void SetUp() override { UIScreen::mainScreen().reset(); }  // scale 2
    void TearDown() override { UIScreen::mainScreen().reset(); }
};

// The smaller of the two ratios wins and is capped at 1: 400 x 200 in 200 x 200 takes min(0.5, 1)
// and gives 200 x 100, while 100 x 50 stays as it is. An empty size stays empty instead of
// dividing by zero.
TEST_F(ImageHelperTest, FitSizeScalesDownIntoTheBoxKeepingProportions) {
    const struct {
        Size size, box, expected;
    } cases[] = {
        {{100, 50}, {200, 200}, {100, 50}},
        {{400, 200}, {200, 200}, {200, 100}},
        {{200, 400}, {200, 200}, {100, 200}},
        {{300, 300}, {100, 200}, {100, 100}},
        {{0, 0}, {200, 200}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageHelper::fitSize(c.size, c.box), c.expected) << c.size.width << "x" << c.size.height;
    }
}

TEST_F(ImageHelperTest, ScalingForStorageGivesThePointSizes) {
    using Scale = std::function<std::shared_ptr<UIImage>(const std::shared_ptr<UIImage>&, double, double)>;
    // Both functions share one signature, so wrapping them lets a table row choose which one it
    // runs.
    const Scale change = ImageHelper::changeImage, changeEx = ImageHelper::changeImageEx;
    const struct {
        const char* name;
        Scale scale;
        int width, height;
        double boxWidth, boxHeight;
        Size expected;
    } cases[] = {
        {"small image is enlarged", change, 100, 50, 200, 200, {200, 100}},
        {"tall image", change, 50, 100, 200, 200, {100, 200}},
        {"wider than the box", change, 400, 100, 200, 100, {100, 25}},
        {"by area: never enlarged", changeEx, 100, 50, 200, 200, {100, 50}},
        {"by area: 1000 x 500 into 40,000", changeEx, 1000, 500, 200, 200, {283, 141.5}},
    };
    // `changeImage` may enlarge, `changeImageEx` limits the area instead: 1000 x 500 is 500,000
    // against 200 x 200 = 40,000, so each side shrinks by sqrt(0.08), about 0.283, to roughly 283
    // x 141.5. The half-point tolerance absorbs rounding to whole pixels.
    for (const auto& c : cases) {
        const auto scaled = c.scale(flat(c.width, c.height), c.boxWidth, c.boxHeight);
        ASSERT_NE(scaled, nullptr) << c.name;
        EXPECT_NEAR(scaled->size().width, c.expected.width, 0.5) << c.name;
        EXPECT_NEAR(scaled->size().height, c.expected.height, 0.5) << c.name;
        // The sources have scale 1, so the 2 comes from the screen: a result 200 points wide holds
        // 400 pixels.
        EXPECT_EQ(scaled->scale(), 2) << c.name;
    }
}

TEST_F(ImageHelperTest, AspectFillCentresTheOverflowingAxis) {
    // 100 x 50 in three bands (red | green | blue); cropped to 50 x 50 only the green middle stays.
    const auto bands = makeImage(100, 50, [](int x, int) {
        return x < 25 ? Pixel{255, 0, 0, 255} : x < 75 ? Pixel{0, 255, 0, 255} : Pixel{0, 0, 255, 255};
    });
    // Filling 50 x 50 needs the factor max(0.5, 1) = 1, so the picture stays 100 wide and loses 25
    // points on each side, which removes exactly the red and the blue band.
    const auto cropped = VXProportionalFill::imageByScalingAndCroppingForSizeEx(bands, {50, 50});
    ASSERT_NE(cropped, nullptr);
    EXPECT_EQ(cropped->size(), (Size{50, 50}));
    ASSERT_EQ(cropped->bitmap().width, 100);
    // The bands differ only along x, so every column is checked but only each ninth row, from 0 to
    // 99.
    for (int y = 0; y < 100; y += 9) {
        for (int x = 0; x < 100; ++x) {
            const Pixel p = at(cropped, x, y);
            // Green only has to dominate, which leaves room for blending where the crop meets a
            // neighbouring band.
            ASSERT_TRUE(p[1] > p[0] && p[1] > p[2]) << x << "," << y;
        }
    }
    // Drawn as it is when the size already matches.
    const auto same = VXProportionalFill::imageByScalingAndCroppingForSizeEx(bands, {100, 50});
    EXPECT_EQ(at(same, 10, 10), (Pixel{255, 0, 0, 255}));
}

// Each row samples one pixel that tells the placements apart. A 100 x 50 picture centred on a
// 200-wide canvas covers columns 50 to 150, so column 10 is margin; to fill the same canvas it
// must grow to 400 x 200, which reaches the corner.
TEST_F(ImageHelperTest, CanvasOperationsPlaceThePictureAsTheyPromise) {
    const auto wide = flat(100, 50);
    const auto big = flat(300, 300);
    const struct {
        const char* name;
        std::shared_ptr<UIImage> result;
        int side;
        int x, y;
        bool covered;
    } cases[] = {
        {"fit: centre is drawn", ImageHelper::imageFitInSize(wide, {200, 200}), 200, 100, 100, true},
        {"fit: above the picture is empty", ImageHelper::imageFitInSize(wide, {200, 200}), 200, 100, 30, false},
        {"centre: a larger picture is cropped", ImageHelper::imageCenterInSize(big, {100, 100}), 100, 0, 0, true},
        {"centre: a smaller one leaves a margin", ImageHelper::imageCenterInSize(wide, {200, 200}), 200, 10, 100, false},
        {"fill: covers the corner", ImageHelper::imageFillSize(wide, {200, 200}), 200, 0, 0, true},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.result, nullptr) << c.name;
        // These canvases stay at scale 1 although the screen is at 2, so `side` is both the point
        // and the pixel width.
        EXPECT_EQ(c.result->scale(), 1) << c.name;
        EXPECT_EQ(c.result->bitmap().width, c.side) << c.name;
        // Only alpha is read: an undrawn part of the canvas is fully transparent.
        EXPECT_EQ(at(c.result, c.x, c.y)[3], c.covered ? 255 : 0) << c.name;
    }
    // Ten pixels at scale 2 are five points, and the copy holds one pixel per point, hence the
    // width of 5.
    const auto converted = ImageHelper::convertImgae(flat(10, 10, {10, 20, 30, 255}, 2));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->scale(), 1);
    EXPECT_EQ(converted->bitmap().width, 5);
    EXPECT_EQ(at(converted, 2, 2), (Pixel{10, 20, 30, 255}));
}

// A JPEG that carries the EXIF orientation `tag` in an APP1 segment, in either byte order.
Bytes withExifOrientation(Bytes jpeg, int tag, bool bigEndian) {
    const uint8_t t = static_cast<uint8_t>(tag);
    // A minimal TIFF block of 26 bytes: the byte order mark, 42, the offset 8 of the directory,
    // one entry (tag 0x0112, type 3 for a 16-bit value, count 1, the value) and a zero offset for
    // "no further directory". The value sits in the first two bytes of its four-byte field in both
    // orders.
    Bytes tiff = bigEndian ? Bytes{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, t, 0, 0, 0, 0, 0, 0}
                           : Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, t, 0, 0, 0, 0, 0, 0, 0};
    // The segment length counts its own two bytes, the six of "Exif\0\0" and the TIFF block, but
    // not the FF E1 marker: 2 + 6 + 26 = 34. It fits the low byte, so the high byte can stay 0.
    Bytes segment{0xFF, 0xE1, 0, static_cast<uint8_t>(2 + 6 + tiff.size()), 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // The segment goes right after the two-byte start-of-image marker, so the data must hold at
    // least those two bytes.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

TEST_F(ImageHelperTest, AllEightOrientationsRedrawToTheSameUprightPixels) {
    // Shown upright: 64 x 32 in four quarters of distinct colours (16-pixel blocks survive JPEG).
    constexpr int W = 64, H = 32;
    // Takes upright coordinates. Blue is high where `right` and `bottom` agree, so the four
    // quarters differ in more than one channel and a swapped or mirrored quarter shows.
    auto shown = [](int u, int v) {
        const bool right = u >= W / 2, bottom = v >= H / 2;
        return Pixel{uint8_t(right ? 230 : 20), uint8_t(bottom ? 210 : 40), uint8_t(right == bottom ? 200 : 30), 255};
    };
    // How each EXIF orientation stores the picture, from the meaning of its first row and column.
    const std::function<Pixel(int, int)> stored[9] = {
        {},
        [&](int x, int y) { return shown(x, y); },
        [&](int x, int y) { return shown(W - 1 - x, y); },
        [&](int x, int y) { return shown(W - 1 - x, H - 1 - y); },
        [&](int x, int y) { return shown(x, H - 1 - y); },
        [&](int x, int y) { return shown(y, x); },
        [&](int x, int y) { return shown(W - 1 - y, x); },
        [&](int x, int y) { return shown(W - 1 - y, H - 1 - x); },
        [&](int x, int y) { return shown(y, H - 1 - x); },
    };
    const auto upright = makeImage(W, H, shown);
    for (int tag = 1; tag <= 8; ++tag) {
        // Orientations 5 to 8 exchange rows and columns, so the stored bitmap is 32 x 64 while the
        // reported size must still be 64 x 32. Entry 0 of `stored` is an empty placeholder that
        // lets the tag serve as the index.
        const bool turned = tag >= 5;
        const auto image = makeImage(turned ? H : W, turned ? W : H, stored[tag], 1, imageOrientationFromExif(tag));
        EXPECT_EQ(image->size(), (Size{W, H})) << tag;
        const auto redrawn = ImageHelper::unrotateImage(image);
        EXPECT_EQ(redrawn->imageOrientation(), ImageOrientation::up) << tag;
        // No JPEG is involved yet, so every byte must match. For tag 6, stored pixel (0, 0) holds
        // upright pixel (63, 0) and has to return there.
        EXPECT_EQ(redrawn->bitmap().rgba, upright->bitmap().rgba) << "orientation " << tag;
        if (tag == 1) {
            // An upright picture comes back as the same object, not as a copy.
            EXPECT_EQ(redrawn, image);
        }

        // The same through a JPEG file carrying the tag.
        const Bytes file = withExifOrientation(UIImage::imageWithBitmap(image->bitmap())->jpegData(0.95), tag, tag % 2);
        const auto decoded = UIImage::imageWithData(file);
        ASSERT_NE(decoded, nullptr) << tag;
        EXPECT_EQ(decoded->imageOrientation(), imageOrientationFromExif(tag));
        const auto fromFile = ImageHelper::unrotateImage(decoded);
        ASSERT_EQ(fromFile->size(), (Size{W, H})) << tag;
        // One point in each quarter, at least 8 pixels from the inner borders at u = 32 and v =
        // 16, where JPEG smears the colours.
        for (auto [u, v] : {std::pair{8, 8}, {56, 8}, {8, 24}, {56, 24}}) {
            // Alpha is left out because JPEG does not store it; a difference of up to 8 per
            // channel is accepted as compression loss.
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(at(fromFile, u, v)[c], shown(u, v)[c], 8) << tag << " at " << u << "," << v;
        }
    }
}

TEST_F(ImageHelperTest, JpegIsReencodedUnderTheBudgetOnlyWhenOver) {
    uint32_t state = 1;
    const auto noise = makeImage(200, 200, [&](int, int) {
        // A linear congruential generator from a fixed seed gives the same noise in every run. The
        // unsigned arithmetic wraps modulo 2^32 by definition, and the top three bytes become the
        // colour.
        state = state * 1664525 + 1013904223;
        return Pixel{uint8_t(state >> 24), uint8_t(state >> 16), uint8_t(state >> 8), 255};
    });
    const auto scaled = ImageHelper::changeImage(noise, 200, 200);
    // Precondition for the loop below: if the noise fitted at full quality, no re-encoding would
    // be exercised.
    ASSERT_GT(scaled->jpegData(1).size(), ImageHelper::kJPEGByteBudget);
    for (const Bytes& data : {ImageHelper::imageData(noise, 200, 200), ImageHelper::imageDataEx(noise, 200, 200)}) {
        EXPECT_LE(data.size(), ImageHelper::kJPEGByteBudget);
        const auto decoded = UIImage::imageWithData(data);
        ASSERT_NE(decoded, nullptr);
        // Still 400 pixels, 200 points at scale 2, so the bytes were saved through quality and not
        // by shrinking the picture.
        EXPECT_EQ(decoded->bitmap().width, 400);
    }

    const auto calm = flat(300, 200);
    const Bytes small = ImageHelper::imageData(calm, 200, 200);
    EXPECT_LE(small.size(), ImageHelper::kJPEGByteBudget);
    // A picture within the budget must be the plain quality 1 encoding, byte for byte.
    EXPECT_EQ(small, ImageHelper::changeImage(calm, 200, 200)->jpegData(1));
    EXPECT_TRUE(ImageHelper::imageData(nullptr, 200, 200).empty());
    EXPECT_TRUE(ImageHelper::imageDataEx(calm, 0, 0).empty());
}

TEST_F(ImageHelperTest, RoundedCopiesKeepTheirSizeAndClearTheCorners) {
    const struct {
        const char* name;
        std::shared_ptr<UIImage> image;
        Size display;
        bool rounded;
    } cases[] = {
        {"96 points shown at 48", flat(96, 96), {48, 48}, true},
        {"48 points at scale 2 shown at 48", flat(96, 96, {200, 30, 30, 255}, 2), {48, 48}, true},
        {"no display size: a plain copy", flat(40, 20), {0, 0}, false},
    };
    // The copy keeps the size and scale of its source even when the display size is smaller. The
    // last row passes an empty display size, which turns the rounding off, so its corners remain
    // opaque.
    for (const auto& c : cases) {
        const auto copy = ImageHelper::getImageByRoundWithImage(c.image, c.display);
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(copy->size(), c.image->size()) << c.name;
        EXPECT_EQ(copy->scale(), c.image->scale()) << c.name;
        const int w = copy->bitmap().width, h = copy->bitmap().height;
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            EXPECT_EQ(at(copy, x, y)[3], c.rounded ? 0 : 255) << c.name;
        }
        // The middle of the top edge must survive, which shows that only the corners are cut and
        // not a full circle or a border.
        EXPECT_EQ(at(copy, w / 2, 0), at(c.image, w / 2, 0)) << c.name;
        EXPECT_EQ(at(copy, w / 2, h / 2), at(c.image, w / 2, h / 2)) << c.name;
    }
    EXPECT_EQ(ImageHelper::getImageByRoundWithImage(nullptr, {48, 48}), nullptr);
}

TEST_F(ImageHelperTest, ColourOperations) {
    const auto dot = PureColor::imageWithColor(UIColor::rgba(0, 1, 0));
    EXPECT_EQ(dot->size(), (Size{1, 1}));
    EXPECT_EQ(at(dot, 0, 0), (Pixel{0, 255, 0, 255}));

    // Only the size of the rectangle counts. Its origin (5, 5) neither enlarges the result nor
    // shifts the fill, as the last pixel (19, 19) is still blue.
    const auto filled = ImageHelper::colorImage(UIColor::rgba(0, 0, 1), makeRect(5, 5, 10, 10));
    EXPECT_EQ(filled->size(), (Size{10, 10}));
    EXPECT_EQ(filled->bitmap().width, 20);
    EXPECT_EQ(at(filled, 19, 19), (Pixel{0, 0, 255, 255}));

    // White left half, transparent right half: tinted red where there is picture, nothing elsewhere.
    const auto half = makeImage(4, 2, [](int x, int) { return x < 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0}; }, 2);
    const auto tinted = PureColor::colorizeImage(half, UIColor::rgba(1, 0, 0));
    EXPECT_EQ(tinted->scale(), 2);
    // Tinting keeps the transparency of the source, so the empty right half must not turn red.
    EXPECT_EQ(at(tinted, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(tinted, 3, 1), (Pixel{0, 0, 0, 0}));

    const auto grey = ColorExtend::getGrayImage(half);
    EXPECT_EQ(grey->bitmap().width, 2);  // the point size, one pixel per point
    EXPECT_EQ(at(grey, 0, 0), (Pixel{255, 255, 255, 255}));
    const auto greyRed = ColorExtend::getGrayImage(flat(1, 1, {255, 0, 0, 255}));
    // The channels are weighted by brightness: red counts about 0.299, and 0.299 x 255 is 76 after
    // rounding. An even average would give 85.
    EXPECT_EQ(at(greyRed, 0, 0), (Pixel{76, 76, 76, 255}));
    EXPECT_EQ(ColorExtend::getGrayImage(nullptr), nullptr);
}

TEST_F(ImageHelperTest, ViewsRenderWithTheirSubviewsAndRoundedAvatarsComeFromFiles) {
    UIView view(makeRect(0, 0, 20, 10));
    auto canvas = std::make_shared<UIView>(makeRect(0, 0, 20, 10));
    canvas->setBackgroundColor(UIColor::rgba(0, 0, 1));
    auto picture = std::make_shared<UIImageView>(makeRect(10, 0, 10, 10));
    // The picture is 5 x 5 but its view is 10 x 10, starting at x = 10; the sample at (15, 5) is
    // in the view's middle, and (5, 5) shows the canvas colour beside it.
    picture->setImage(flat(5, 5, {255, 0, 0, 255}));
    canvas->addSubview(picture);
    const auto rendered = ViewImages::imageFromView(*canvas);
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(rendered->scale(), 1);
    EXPECT_EQ(at(rendered, 5, 5), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(at(rendered, 15, 5), (Pixel{255, 0, 0, 255}));

    test::TemporaryFolder folder;
    const auto png = folder.path() / "avatar.png";
    const auto text = folder.path() / "notes.png";
    {
        const Bytes bytes = flat(96, 96)->pngData();
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the file is read. Binary mode keeps them from being altered as text.
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        // The name ends in .png but the content is text, so the null result expected later depends
        // on decoding and not on the extension.
        std::ofstream(text) << "not a picture";
    }
    const auto avatar = ViewImages::getImageByRoundWithFileName(png);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->frame(), makeRect(0, 0, 48, 48));
    EXPECT_TRUE(avatar->layer().masksToBounds);
    EXPECT_EQ(avatar->layer().cornerRadius, 3);
    EXPECT_EQ(avatar->layer().rasterizationScale, 2);
    // Rendering the view applies the rounding, so the corner is transparent and the centre opaque.
    const auto avatarImage = ViewImages::imageFromView(*avatar);
    EXPECT_EQ(at(avatarImage, 0, 0)[3], 0);
    EXPECT_EQ(at(avatarImage, 24, 24)[3], 255);

    EXPECT_EQ(ViewImages::getImageRoundWithFileName(png, makeRect(1, 2, 30, 40))->frame(), makeRect(1, 2, 30, 40));
    EXPECT_EQ(ViewImages::getImageByRoundWithFileName(text), nullptr);
    EXPECT_EQ(ViewImages::getImageByRoundWithFileName(folder.path() / "missing.png"), nullptr);
    EXPECT_EQ(ViewImages::getImageByRoundWithImageView(nullptr), nullptr);
    // A view without background or subviews still gives a picture of its own size; only an empty
    // size, tested further down, gives null.
    EXPECT_EQ(ViewImages::imageFromView(view)->size(), (Size{20, 10}));
}

TEST_F(ImageHelperTest, MissingPicturesGiveNothing) {
    EXPECT_EQ(ImageHelper::unrotateImage(nullptr), nullptr);
    EXPECT_EQ(ImageHelper::imageFitInSize(nullptr, {10, 10}), nullptr);
    // One zero side is enough to get null, even with a valid picture.
    EXPECT_EQ(ImageHelper::imageFillSize(flat(10, 10), {0, 10}), nullptr);
    EXPECT_EQ(ImageHelper::changeImage(nullptr, 200, 200), nullptr);
    EXPECT_EQ(ImageHelper::convertImgae(nullptr), nullptr);
    EXPECT_EQ(VXProportionalFill::imageByScalingAndCroppingForSizeEx(flat(10, 10), {0, 0}), nullptr);
    EXPECT_EQ(PureColor::colorizeImage(nullptr, UIColor::white(1)), nullptr);
    EXPECT_EQ(ViewImages::imageFromView(UIView()), nullptr);
}

}  // namespace
}  // namespace quenta

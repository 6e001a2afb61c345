/*
 * Checks drawing by reading pixels back from the context's bitmap: image scaling, fills under a
 * translation or clip, refused sizes and a gradient. Bytes are in red, green, blue, alpha order,
 * and an alpha of 0 shows that nothing was drawn there.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {
namespace {

// Neighbouring pixels alternate between black and white, so an even side gives equal numbers of
// both.
std::shared_ptr<UIImage> checkerboard(int side) {
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const uint8_t level = (x + y) % 2 ? 255 : 0;
            uint8_t* p = bitmap.pixel(x, y);
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap));
}

TEST(GraphicsContextTest, ReducingAveragesAndEnlargingKeepsFlatAreasFlat) {
    GraphicsContext reduced({1, 1}, 1);
    reduced.drawImage(*checkerboard(8), makeRect(0, 0, 1, 1));
    // Averaging 32 black and 32 white pixels gives 127.5. Picking a single source pixel would give
    // 0 or 255.
    EXPECT_NEAR(reduced.bitmap().pixel(0, 0)[0], 128, 2);
    EXPECT_EQ(reduced.bitmap().pixel(0, 0)[3], 255);

    Bitmap white(1, 1);
    std::fill(white.rgba.begin(), white.rgba.end(), 255);
    GraphicsContext enlarged({4, 4}, 2);
    enlarged.drawImage(*UIImage::imageWithBitmap(white), makeRect(0, 0, 4, 4));
    // Four points at scale 2 make eight pixels.
    ASSERT_EQ(enlarged.bitmap().width, 8);
    for (size_t i = 0; i < enlarged.bitmap().rgba.size(); ++i) EXPECT_EQ(enlarged.bitmap().rgba[i], 255);
}

TEST(GraphicsContextTest, FillsOnlyInsideTheTranslatedRectAndTheClip) {
    GraphicsContext context({10, 10}, 1);
    context.save();
    context.translate(5, 0);
    // Moved by 5, the fill covers columns 5 to 9 and rows 0 to 4. The pixels checked lie on both
    // sides of those edges.
    context.fillRect(makeRect(0, 0, 5, 5), UIColor::rgba(1, 0, 0));
    context.restore();
    EXPECT_EQ(context.bitmap().pixel(4, 2)[3], 0);
    EXPECT_EQ(context.bitmap().pixel(5, 2)[0], 255);
    EXPECT_EQ(context.bitmap().pixel(9, 4)[3], 255);
    EXPECT_EQ(context.bitmap().pixel(9, 5)[3], 0);

    context.clipToRoundedRect(makeRect(0, 0, 10, 10), 5);  // a circle
    // The fill reaches the corner pixel (0, 9), but that lies outside the circle, so only the clip
    // can keep it clear.
    context.fillRect(makeRect(0, 5, 10, 5), UIColor::rgba(0, 0, 1));
    EXPECT_EQ(context.bitmap().pixel(0, 9)[3], 0);
    EXPECT_EQ(context.bitmap().pixel(5, 7)[2], 255);
}

TEST(GraphicsContextTest, AnEmptyOrHugeContextDrawsNothingAndMakesNoImage) {
    for (Size size : {Size{0, 10}, Size{10, -1}, Size{1e6, 1e6}}) {
        GraphicsContext context(size, 1);
        EXPECT_FALSE(context.isValid());
        // Drawing on an invalid context must be harmless, so callers need not check first.
        context.fillRect(makeRect(0, 0, 10, 10), UIColor::white(1));
        EXPECT_EQ(context.makeImage(), nullptr);
    }
}

TEST(GraphicsContextTest, AVerticalGradientRunsFromTheTopColourToTheBottomOneInsideTheRoundedRect) {
    GraphicsContext context({40, 20}, 1);
    context.fillRoundedRectWithVerticalGradient(makeRect(0, 0, 40, 20), 10, UIColor::rgba(1, 0, 0), UIColor::rgba(0, 0, 1));
    const uint8_t* top = context.bitmap().pixel(20, 0);
    const uint8_t* middle = context.bitmap().pixel(20, 10);
    const uint8_t* bottom = context.bitmap().pixel(20, 19);
    EXPECT_GT(top[0], 240);
    EXPECT_LT(top[2], 15);
    // Row 10 has its centre at 10.5 of 20, or 0.525 of the way down: red is 255 * 0.475 = 121 and
    // blue 255 * 0.525 = 134.
    EXPECT_NEAR(middle[0], 121, 3);
    EXPECT_NEAR(middle[2], 134, 3);
    EXPECT_LT(bottom[0], 15);
    EXPECT_GT(bottom[2], 240);
    EXPECT_EQ(context.bitmap().pixel(0, 0)[3], 0);  // outside the rounded corner
}

}  // namespace
}  // namespace quenta

#include <gtest/gtest.h>

#include <thread>

#include <QImage>
#include <QPainter>

#include "Platform/Graphics/PainterCanvas.h"
#include "Platform/Graphics/ScaledImageCache.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {
namespace {

// A picture of `columns` stripes of one pixel each, in the given colours.
std::shared_ptr<UIImage> stripes(const std::vector<QColor>& columns, int height = 1) {
    Bitmap bitmap(static_cast<int>(columns.size()), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const QColor& c = columns[static_cast<size_t>(x)];
            uint8_t* p = bitmap.pixel(x, y);
            p[0] = static_cast<uint8_t>(c.red() * c.alpha() / 255);
            p[1] = static_cast<uint8_t>(c.green() * c.alpha() / 255);
            p[2] = static_cast<uint8_t>(c.blue() * c.alpha() / 255);
            p[3] = static_cast<uint8_t>(c.alpha());
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap));
}

// A white 2x screen of 40 x 20 points, with the pictures drawn at their rectangles, each frame.
struct Screen {
    QImage image{80, 40, QImage::Format_ARGB32_Premultiplied};

    void draw(const std::vector<std::pair<std::shared_ptr<UIImage>, Rect>>& pictures, double rotation = 0) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(2, 2);
        if (rotation != 0) {
            painter.translate(20, 10);
            painter.rotate(rotation);
            painter.translate(-20, -10);
        }
        PainterCanvas canvas(painter, 2);
        for (const auto& [picture, rect] : pictures) canvas.drawImage(*picture, rect);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
};

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

void expectColour(const QColor& seen, const QColor& expected, const char* where) {
    EXPECT_NEAR(seen.red(), expected.red(), 8) << where;
    EXPECT_NEAR(seen.green(), expected.green(), 8) << where;
    EXPECT_NEAR(seen.blue(), expected.blue(), 8) << where;
}

TEST(ScaledImageCacheTest, APictureDrawnAgainShowsWhatIsDrawnNowAtEachPlaceAndSize) {
    Screen screen;
    const auto red = stripes({kRed}), blue = stripes({kBlue});
    // Frame 1: red at the left; frame 2: red moved and grown, a blue picture of the same pixel size
    // where red was, so a copy kept by size or place alone would show the wrong picture.
    screen.draw({{red, makeRect(0, 0, 10, 10)}});
    expectColour(screen.at(10, 10), kRed, "red first");
    const size_t kept = ScaledImageCache::shared().bytes();
    screen.draw({{blue, makeRect(0, 0, 10, 10)}, {red, makeRect(20.25, 0, 20, 20)}});
    expectColour(screen.at(10, 10), kBlue, "blue where red was");
    expectColour(screen.at(78, 38), kRed, "red grown");
    expectColour(screen.at(40, 38), QColor(Qt::white), "left of the moved red");
    // Drawing the same frame again scales nothing anew.
    const size_t afterTwo = ScaledImageCache::shared().bytes();
    EXPECT_GT(afterTwo, kept);
    screen.draw({{blue, makeRect(0, 0, 10, 10)}, {red, makeRect(20.25, 0, 20, 20)}});
    EXPECT_EQ(ScaledImageCache::shared().bytes(), afterTwo);
}

TEST(ScaledImageCacheTest, KeptCopiesDrawLikeTheStoredPixels) {
    struct Case {
        const char* name;
        std::shared_ptr<UIImage> picture;
        double rotation;
        QPoint probe;
        QColor expected;
    };
    const auto halfRed = stripes({QColor(255, 0, 0, 128)});
    const auto capped = stripes({kRed, kGreen, kBlue})->stretchableImageWithLeftCapWidth(1, 0);
    const auto turned = UIImage::imageWithBitmap(stripes({kRed, kBlue})->bitmap(), 1, ImageOrientation::right);
    // As many pixels as the screen: each stored pixel is one drawn pixel.
    std::vector<QColor> screenColumns(40, kRed);
    screenColumns.resize(80, QColor(0, 0, 255, 128));
    const auto pixelForPixel = stripes(screenColumns, 40);
    const Case cases[] = {
        {"half-transparent red blends with the white below", halfRed, 0, {40, 20}, QColor(255, 127, 127)},
        {"the left cap keeps its one point", capped, 0, {1, 20}, kRed},
        {"the stretched middle", capped, 0, {40, 20}, kGreen},
        {"the right cap keeps its one point", capped, 0, {78, 20}, kBlue},
        {"turned right: the stored left column shows on top", turned, 0, {40, 2}, kRed},
        {"turned right: the stored right column at the bottom", turned, 0, {40, 37}, kBlue},
        {"under a half turn of the canvas the left cap shows at the right", capped, 180, {78, 20}, kRed},
        {"pixel for pixel: the last red column", pixelForPixel, 0, {39, 20}, kRed},
        {"pixel for pixel: half-transparent blue blends", pixelForPixel, 0, {40, 20}, QColor(127, 127, 255)},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.draw({{c.picture, makeRect(0, 0, 40, 20)}}, c.rotation);
        expectColour(screen.at(c.probe.x(), c.probe.y()), c.expected, c.name);
        screen.draw({{c.picture, makeRect(0, 0, 40, 20)}}, c.rotation);
        expectColour(screen.at(c.probe.x(), c.probe.y()), c.expected, c.name);
    }
}

// A list reads its pictures on a worker and readies them there: the frame that shows one finds the
// copy made for its tile and makes none.
TEST(ScaledImageCacheTest, APictureReadiedOnAnotherThreadIsPutDownFromThatCopy) {
    ScaledImageCache::shared();  // drawing has begun
    Bitmap pixels = stripes(std::vector<QColor>(20, kGreen), 20)->bitmap();
    const auto picture = UIImage::imageWithBitmap(std::move(pixels), 2);
    const size_t before = ScaledImageCache::shared().bytes();
    std::thread([&] { picture->prepareForDrawing({10, 10}, 2); }).join();
    EXPECT_EQ(ScaledImageCache::shared().bytes(), before + 20 * 20 * 4) << "the tile's copy, made on the worker";
    Screen screen;
    screen.draw({{picture, makeRect(4, 2, 10, 10)}});
    EXPECT_EQ(ScaledImageCache::shared().bytes(), before + 20 * 20 * 4) << "no copy made while drawing";
    expectColour(screen.at(8, 4), kGreen, "the picture");
    expectColour(screen.at(7, 4), QColor(Qt::white), "left of it");
}

TEST(ScaledImageCacheTest, KeepsNoMoreThanItsBudgetAndDropsTheLeastRecentlyDrawn) {
    constexpr size_t kBudget = 1 << 20;
    ScaledImageCache cache(kBudget);
    const auto first = stripes({kRed});
    const QSize side(100, 100);  // 40 KB a copy
    const QImage kept = cache.scaled(*first, {50, 50}, side);
    for (int n = 0; n < 60; ++n) {
        const auto other = stripes({kBlue});
        ASSERT_FALSE(cache.scaled(*other, {50, 50}, side).isNull());
        EXPECT_LE(cache.bytes(), kBudget);
        if (n % 4 == 0) cache.scaled(*first, {50, 50}, side);  // drawn now and then: stays
    }
    EXPECT_EQ(cache.scaled(*first, {50, 50}, side).cacheKey(), kept.cacheKey());
    EXPECT_TRUE(cache.scaled(*first, {200, 200}, QSize(400, 400)).isNull()) << "over an eighth of the budget";
}

}  // namespace
}  // namespace quenta

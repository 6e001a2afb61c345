#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Platform/Graphics/PainterCanvas.h"

namespace quenta {
namespace {

TEST(PainterCanvasTest, AVerticalGradientRunsFromTheTopColourToTheBottomOneInsideTheRoundedRect) {
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(2, 2);  // points to pixels, as the window sets it
        PainterCanvas canvas(painter, 2);
        canvas.fillRoundedRectWithVerticalGradient(makeRect(0, 0, 40, 20), 10, UIColor::rgba(1, 0, 0), UIColor::rgba(0, 0, 1));
    }
    const QColor top = image.pixelColor(40, 0), middle = image.pixelColor(40, 20), bottom = image.pixelColor(40, 39);
    EXPECT_GT(top.red(), 240);
    EXPECT_LT(top.blue(), 15);
    EXPECT_NEAR(middle.red(), 128, 8);
    EXPECT_NEAR(middle.blue(), 128, 8);
    EXPECT_LT(bottom.red(), 15);
    EXPECT_GT(bottom.blue(), 240);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // outside the rounded corner
}

}  // namespace
}  // namespace quenta

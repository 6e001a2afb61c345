#pragma once

#include <QColor>
#include <QImage>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"
#include "tests/support/QtScreenTest.h"

namespace quenta::test {

// Reads pictures drawn at scale 2 by screen points.
class RenderedScreenTest : public QtScreenTest {
protected:
    static QColor qt(UIColor c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)); }
    // The pixel at a screen point.
    static QColor at(const QImage& image, double x, double y) { return image.pixelColor(int(x * 2), int(y * 2)); }
    static bool nearAt(const QImage& image, Point point, UIColor colour) {
        return near(image, int(point.x * 2), int(point.y * 2), qt(colour));
    }
    // The pixels of the rectangle (in points) that pass the test.
    template <typename Test>
    static int countPixels(const QImage& image, Rect rect, Test test) {
        int count = 0;
        for (int y = int(rect.minY() * 2); y < int(rect.maxY() * 2); ++y) {
            for (int x = int(rect.minX() * 2); x < int(rect.maxX() * 2); ++x) count += test(image.pixelColor(x, y));
        }
        return count;
    }
    static int darkPixels(const QImage& image, Rect rect) {
        return countPixels(image, rect, [](const QColor& pixel) { return pixel.lightness() < 100; });
    }
};

}  // namespace quenta::test

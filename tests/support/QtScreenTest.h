#pragma once

#include <QColor>
#include <QImage>

#include "tests/support/ScreenTest.h"

namespace quenta::test {

// Fixture for tests that draw with Qt: Qt's offscreen platform (set here, so no display is
// needed), its application, and the text metric of the real fonts instead of the deterministic one.
class QtScreenTest : public ScreenTest {
protected:
    QtScreenTest();
    ~QtScreenTest() override;

    // Whether the pixel is within `tolerance` of the colour in each of red, green, blue and alpha.
    static bool near(const QImage& image, int x, int y, const QColor& colour, int tolerance = 8);
};

}  // namespace quenta::test

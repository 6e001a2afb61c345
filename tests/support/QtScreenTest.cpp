/*
 * Prepares Qt for drawing without a display and compares pixels with a tolerance. The platform
 * name must be set before the application is created, because Qt reads it then.
 */
#include "tests/support/QtScreenTest.h"

#include <cstdlib>
#include <memory>

#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/QtTextMeasurer.h"

namespace quenta::test {

QtScreenTest::QtScreenTest() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureGuiApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
}

QtScreenTest::~QtScreenTest() = default;

// Channels are compared separately: with tolerance 8, a red of 100 matches 92 to 108.
bool QtScreenTest::near(const QImage& image, int x, int y, const QColor& colour, int tolerance) {
    const QColor actual = image.pixelColor(x, y);
    return std::abs(actual.red() - colour.red()) <= tolerance && std::abs(actual.green() - colour.green()) <= tolerance &&
           std::abs(actual.blue() - colour.blue()) <= tolerance && std::abs(actual.alpha() - colour.alpha()) <= tolerance;
}

}  // namespace quenta::test

#include "tests/support/ScreenTest.h"

#include <memory>

#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta::test {

namespace {
void resetScreenState() {
    TextMeasurer::install(std::make_shared<DeterministicTextMeasurer>());
    UIScreen::mainScreen().reset();
    UIApplication::sharedApplication().reset();
}
}  // namespace

ScreenTest::ScreenTest() { resetScreenState(); }

ScreenTest::~ScreenTest() { resetScreenState(); }

}  // namespace quenta::test

#pragma once

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// Puts the screen-wide state back as a fresh process has it: the deterministic text metric, the
// default screen, and no windows, touches, first responder, keyboard, edit menu, alerts, sheets or
// toasts.
void resetScreenState();

// The screen state a screen test starts and ends with: the deterministic text metric, the default
// screen, no windows, touches, first responder, keyboard, edit menu, alerts, sheets or toasts.
// For fixtures that take their clock from another base.
class ScreenState {
public:
    ScreenState();
    ~ScreenState();
    ScreenState(const ScreenState&) = delete;
    ScreenState& operator=(const ScreenState&) = delete;
};

// Fixture for view and screen tests: the manual clock of ManualClockTest, the deterministic text
// metric, the default screen, no windows, touches, first responder, keyboard, edit menu, alerts,
// sheets or toasts left from another test, and a driver.
class ScreenTest : public ManualClockTest {
protected:
    ScreenTest();
    ~ScreenTest() override;

    ScreenDriver& driver() { return driver_; }

private:
    ScreenState state_;
    ScreenDriver driver_;
};

}  // namespace quenta::test

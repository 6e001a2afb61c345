#pragma once

#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// Fixture for view and screen tests: the manual clock of ManualClockTest, the deterministic text
// metric and the default screen.
class ScreenTest : public ManualClockTest {
protected:
    ScreenTest();
    ~ScreenTest() override;
};

}  // namespace quenta::test

/*
 * Runs the hint view on a simulated clock and follows two signals: showTimeOut(), which turns true
 * once the hint may go, and isHidden(), which turns true only after a further 500 ms fade-out. A
 * tap, the automatic delay and an explicit hide() each lead to that fade.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Frame/HVGuideView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class HVGuideViewTest : public test::ScreenTest {
protected:
    HVGuideViewTest() {
        window->addSubview(behind);
        window->addSubview(hint);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIView> behind = std::make_shared<UIView>(Rect{{0, 0}, {320, 480}});
    std::shared_ptr<HVGuideView> hint = std::make_shared<HVGuideView>(Rect{{0, 0}, {320, 480}});
};

TEST_F(HVGuideViewTest, TheHintStaysUntilTappedEvenWhileFadingIn) {
    EXPECT_TRUE(hint->isHidden());
    hint->show();
    EXPECT_FALSE(hint->isHidden());
    EXPECT_FALSE(hint->showTimeOut());
    advance(10s);
    EXPECT_FALSE(hint->isHidden());  // no autoHide: it waits for a tap

    hint->show();
    advance(200ms);  // still fading in
    EXPECT_TRUE(driver().tap(*hint));
    EXPECT_TRUE(hint->showTimeOut());
    advance(499ms);
    EXPECT_FALSE(hint->isHidden());
    advance(1ms);
    EXPECT_TRUE(hint->isHidden());
}

TEST_F(HVGuideViewTest, AnAutoHidingHintGoesAfterItsDelay) {
    hint->setAutoHide(true);
    hint->setHideDelay(2);
    hint->show();
    advance(500ms);  // the fade-in
    advance(1999ms);
    EXPECT_FALSE(hint->showTimeOut());
    // The delay counts from the end of the fade-in: 500 ms + 2 s puts the change 2500 ms after
    // show().
    advance(1ms);
    EXPECT_TRUE(hint->showTimeOut());
    advance(500ms);
    EXPECT_TRUE(hint->isHidden());
}

TEST_F(HVGuideViewTest, HideWaitsForTheShowingTime) {
    hint->setHideDelay(3);
    hint->show();
    // A hide() before the time has passed is dropped, not kept for later, so a second call is
    // needed below.
    hint->hide();
    advance(1s);
    EXPECT_FALSE(hint->isHidden());
    advance(3s);  // the time has passed, but without autoHide it stays
    EXPECT_TRUE(hint->showTimeOut());
    EXPECT_FALSE(hint->isHidden());
    hint->hide();
    advance(500ms);
    EXPECT_TRUE(hint->isHidden());
}

}  // namespace
}  // namespace quenta

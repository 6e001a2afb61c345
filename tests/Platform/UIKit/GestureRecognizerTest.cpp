/*
 * Checks how touches become taps, long presses and control events. Tests send touches either
 * straight to the shared router or through the screen driver, and move time on with advance, so
 * limits such as half a second are met exactly. Recognisers and controls report through target
 * closures that count or record what they hear.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using State = UIGestureRecognizer::State;

// One view in a window carries a long press, a single tap and a double tap recogniser at once, so
// each test also shows how they compete for the same touch.
class GestureRecognizerTest : public test::ScreenTest {
protected:
    GestureRecognizerTest() {
        window->makeKeyAndVisible();
        window->addSubview(view);
        // Records every state the target is told of, in order. The return to possible after a
        // press is not reported, so it never appears in this list.
        longPress->addTarget(this, [this](UIGestureRecognizer& r) { pressStates.push_back(r.state()); });
        tap->addTarget(this, [this](UIGestureRecognizer&) { ++taps; });
        doubleTap->setNumberOfTapsRequired(2);
        doubleTap->addTarget(this, [this](UIGestureRecognizer&) { ++doubleTaps; });
        view->addGestureRecognizer(longPress);
        view->addGestureRecognizer(tap);
        view->addGestureRecognizer(doubleTap);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UIView> view = std::make_shared<UIView>(makeRect(0, 0, 100, 100));
    std::shared_ptr<UILongPressGestureRecognizer> longPress = std::make_shared<UILongPressGestureRecognizer>();
    std::shared_ptr<UITapGestureRecognizer> tap = std::make_shared<UITapGestureRecognizer>();
    std::shared_ptr<UITapGestureRecognizer> doubleTap = std::make_shared<UITapGestureRecognizer>();
    std::vector<State> pressStates;
    int taps = 0;
    int doubleTaps = 0;
};

TEST_F(GestureRecognizerTest, LongPressBeginsAtHalfASecondAndNotBefore) {
    auto& router = TouchRouter::shared();
    router.touchDown({50, 50});
    // One millisecond short of the limit; the next advance lands exactly on 500 ms, which must
    // already be enough.
    advance(499ms);
    EXPECT_TRUE(pressStates.empty());
    advance(1ms);
    EXPECT_EQ(pressStates, std::vector<State>{State::began});
    router.touchMove({60, 60});
    router.touchUp({60, 60});
    EXPECT_EQ(pressStates, (std::vector<State>{State::began, State::changed, State::ended}));
    EXPECT_EQ(taps, 0);  // the press took the touch
    // A finished recogniser resets itself, ready for the next touch.
    EXPECT_EQ(longPress->state(), State::possible);
}

TEST_F(GestureRecognizerTest, ATapFiresNoLongPressEvenWhenTimePassesAfterIt) {
    EXPECT_TRUE(driver().tap(*view));
    advance(2s);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(pressStates.empty());
}

TEST_F(GestureRecognizerTest, MovingAwayBeforeHalfASecondFailsTheLongPress) {
    auto& router = TouchRouter::shared();
    router.touchDown({50, 50});
    // A move of 20 points is enough to rule out both the press and the tap, although the finger
    // stays down for a full second and is still inside the view.
    router.touchMove({50, 70});
    advance(1s);
    router.touchUp({50, 70});
    EXPECT_TRUE(pressStates.empty());
    EXPECT_EQ(taps, 0);  // moved too far for a tap as well
}

TEST_F(GestureRecognizerTest, ADoubleTapDeliversTapCountTwo) {
    struct CountingView : UIView {
        using UIView::UIView;
        // The count is noted when the finger goes down, so the second touch must already know that
        // it follows another.
        void touchesBegan(const UITouch& touch) override { counts.push_back(touch.tapCount()); }
        std::vector<int> counts;
    };
    auto counting = std::make_shared<CountingView>(makeRect(200, 0, 100, 100));
    window->addSubview(counting);
    EXPECT_TRUE(driver().doubleTap(*counting));
    EXPECT_EQ(counting->counts, (std::vector<int>{1, 2}));

    // Both recognisers see the same two touches: the double tap fires once and the single tap
    // twice, since neither waits for the other to fail.
    EXPECT_TRUE(driver().doubleTap(*view));
    EXPECT_EQ(doubleTaps, 1);
    EXPECT_EQ(taps, 2);  // the single-tap recogniser takes both taps

    // One millisecond past the interval makes the next touch a first tap again.
    advance(TouchRouter::kMultipleTapInterval + 1ms);
    EXPECT_TRUE(driver().tap(*counting));
    EXPECT_EQ(counting->counts.back(), 1);  // too late to count as a further tap
}

TEST_F(GestureRecognizerTest, AButtonKeepsItsTapsButALongPressAroundItCancelsIt) {
    auto button = std::make_shared<UIButton>(makeRect(10, 10, 40, 40));
    view->addSubview(button);
    std::vector<unsigned> events;
    // Each event has its own closure, because a target is handed the control but not the event
    // that fired.
    button->addTarget(this, [&](UIControl&) { events.push_back(UIControl::touchUpInside); }, UIControl::touchUpInside);
    button->addTarget(this, [&](UIControl&) { events.push_back(UIControl::touchCancel); }, UIControl::touchCancel);
    EXPECT_TRUE(driver().tap(*button));
    // The view around the button has a tap recogniser, but the button's own touch does not reach
    // it as a tap.
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(driver().longPress(*button));
    // The tap gives touchUpInside. The long press gives touchCancel in its place, because the
    // surrounding view's recogniser takes the touch away from the button.
    EXPECT_EQ(events, (std::vector<unsigned>{UIControl::touchUpInside, UIControl::touchCancel}));
    EXPECT_EQ(pressStates, (std::vector<State>{State::began, State::ended}));
}

TEST_F(GestureRecognizerTest, RecognisersOfAHiddenOrRemovedViewSeeNothing) {
    view->setHidden(true);
    EXPECT_FALSE(driver().tap(*view));
    view->setHidden(false);
    view->removeGestureRecognizer(tap);
    // Removal also clears the recogniser's link back to its view.
    EXPECT_EQ(tap->view(), nullptr);
    EXPECT_TRUE(driver().tap(*view));
    EXPECT_EQ(taps, 0);
}

TEST_F(GestureRecognizerTest, ATouchOnACollapsedViewGoesToTheViewAroundIt) {
    auto collapsed = std::make_shared<UIButton>(makeRect(200, 200, 50, 50));
    // A scale of 0 has no inverse, so a point in the window has no matching point in the button
    // and the hit goes to the window.
    collapsed->setTransform(AffineTransform::scale(0, 0));
    window->addSubview(collapsed);
    int presses = 0;
    collapsed->addTarget(this, [&](UIControl&) { ++presses; }, UIControl::touchDown);
    EXPECT_EQ(TouchRouter::shared().touchDown({225, 225}), window);
    TouchRouter::shared().touchUp({225, 225});
    EXPECT_EQ(presses, 0);
}

TEST_F(GestureRecognizerTest, ControlsAndRecognisersOutsideSharedOwnershipStillSendTheirActions) {
    // No shared_ptr owns a button on the stack, so sending actions must not depend on one.
    UIButton button;
    int actions = 0;
    button.addTarget(this, [&](UIControl&) { ++actions; }, UIControl::touchUpInside | UIControl::valueChanged);
    button.sendActionsForControlEvents(UIControl::valueChanged);
    button.removeTarget(this, UIControl::valueChanged);
    button.sendActionsForControlEvents(UIControl::valueChanged | UIControl::touchUpInside);
    // The first send counts once. After valueChanged is removed, the combined send matches only
    // touchUpInside and counts once more.
    EXPECT_EQ(actions, 2);
}

}  // namespace
}  // namespace quenta

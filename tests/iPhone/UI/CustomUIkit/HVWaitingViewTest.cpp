/*
 * Checks two overlays that cover the screen with a small panel holding a spinner, a message and a
 * bar. HVWaitingView moves its own bar with a timer between start() and stop(), so the cases step
 * the time with advance() and look just before and just after a tick. HVProgressView has no such
 * creep and shows only what its owner sets. For both, stop() fills the bar and hides the view, and
 * does nothing when the view is already hidden.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVProgressView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class HVWaitingViewTest : public test::ScreenTest {
protected:
    std::shared_ptr<HVWaitingView> waiting = std::make_shared<HVWaitingView>(Rect{{100, 170}, {120, 120}});

    double bar() const { return waiting->progressBar()->progress(); }
};

TEST_F(HVWaitingViewTest, ThePanelIsAtLeast110PointsAtTheRectanglesOrigin) {
    struct Case {
        Rect given;
        Rect panel;
    };
    // A side below 110 is raised to 110 and the origin is kept. For the first case the spinner is
    // then at 30 + 55 - 20 = 65 and 40 + 27.5 - 5 = 62.5, and the bar at y = 40 + 110 - 20 = 130.
    for (const Case& c : {Case{{{30, 40}, {80, 80}}, {{30, 40}, {110, 110}}},
                          Case{{{100, 170}, {120, 120}}, {{100, 170}, {120, 120}}}}) {
        const auto view = std::make_shared<HVWaitingView>(c.given);
        EXPECT_EQ(view->frame(), (Rect{{0, 0}, {320, 480}}));
        EXPECT_EQ(view->panel()->frame(), c.panel);
        const double x = c.panel.origin.x, y = c.panel.origin.y, w = c.panel.size.width, h = c.panel.size.height;
        EXPECT_EQ(view->spinner()->frame(), (Rect{{x + w / 2 - 20, y + h / 4 - 5}, {40, 40}}));
        EXPECT_EQ(view->messageLabel()->frame(), (Rect{{x + 5, y + h - 70}, {w - 10, 45}}));
        EXPECT_EQ(view->progressBar()->frame(), (Rect{{x + 5, y + h - 20}, {w - 10, 20}}));
        EXPECT_EQ(view->messageLabel()->text(), "请等待...");
        EXPECT_TRUE(view->isHidden());
    }
}

TEST_F(HVWaitingViewTest, TheBarCreepsEvery035SecondsUpTo60Percent) {
    waiting->start();
    EXPECT_FALSE(waiting->isHidden());
    EXPECT_TRUE(waiting->spinner()->isAnimating());
    advance(349ms);
    EXPECT_DOUBLE_EQ(bar(), 0);
    advance(1ms);
    EXPECT_DOUBLE_EQ(bar(), 0.01);
    // One tick has passed, and 58 more make 0.59. The 20 after that would reach 0.79 without the
    // limit of 0.60.
    advance(350ms * 58);
    EXPECT_DOUBLE_EQ(bar(), 0.59);
    advance(350ms * 20);
    EXPECT_DOUBLE_EQ(bar(), 0.60);

    waiting->stop();
    EXPECT_TRUE(waiting->isHidden());
    EXPECT_DOUBLE_EQ(bar(), 1);
    EXPECT_FALSE(waiting->spinner()->isAnimating());
    advance(1s);
    EXPECT_DOUBLE_EQ(bar(), 1);  // the timer went with the wait
}

TEST_F(HVWaitingViewTest, EachWaitCreepsFromEmpty) {
    waiting->start();
    // Seventy ticks take the bar to its limit and stop() fills it, so the second start() has to
    // empty it again.
    advance(350ms * 70);
    waiting->stop();
    waiting->start();
    EXPECT_DOUBLE_EQ(bar(), 0);
    advance(350ms);
    EXPECT_DOUBLE_EQ(bar(), 0.01);
}

TEST_F(HVWaitingViewTest, ASecondStartReplacesTheTimer) {
    waiting->start();
    advance(200ms);
    waiting->start();
    // A first timer left running would fire 350 - 200 = 150 ms after the second start, so a bar
    // still empty after 349 ms shows that it was replaced.
    advance(349ms);
    EXPECT_DOUBLE_EQ(bar(), 0);
    advance(1ms);
    EXPECT_DOUBLE_EQ(bar(), 0.01);
}

TEST_F(HVWaitingViewTest, StoppingAHiddenViewChangesNothing) {
    // The view was never started. Its spinner already animates while hidden, and stop() must
    // neither end that nor fill the bar.
    waiting->stop();
    EXPECT_DOUBLE_EQ(bar(), 0);
    EXPECT_TRUE(waiting->spinner()->isAnimating());
}

TEST_F(HVWaitingViewTest, HidingTheBarMovesTheMessageDownOnce) {
    const double labelY = waiting->messageLabel()->frame().origin.y;
    waiting->setProgressHidden(true);
    // The repeated call must not move the message by another 15.
    waiting->setProgressHidden(true);
    EXPECT_EQ(waiting->messageLabel()->frame().origin.y, labelY + 15);
    EXPECT_TRUE(waiting->progressBar()->isHidden());
    waiting->start();
    advance(1s);
    EXPECT_DOUBLE_EQ(bar(), 0);  // no creeping without a bar
    waiting->setProgressHidden(false);
    EXPECT_EQ(waiting->messageLabel()->frame().origin.y, labelY);
    EXPECT_FALSE(waiting->progressBar()->isHidden());
}

TEST_F(HVWaitingViewTest, TheOverlayTakesTheTouchesOverItsArea) {
    auto window = std::make_shared<UIWindow>();
    auto below = std::make_shared<UIView>(Rect{{0, 0}, {320, 480}});
    window->addSubview(below);
    // Added last, so it lies in front of the other view and catches the tap until stop() hides it.
    window->addSubview(waiting);
    window->makeKeyAndVisible();
    waiting->start();
    EXPECT_FALSE(driver().tap(*below));
    waiting->stop();
    EXPECT_TRUE(driver().tap(*below));
}

TEST_F(HVWaitingViewTest, TheProgressViewShowsTheValuesItsOwnerGives) {
    const auto progress = std::make_shared<HVProgressView>(Rect{{10, 10}, {80, 80}});
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(progress->panel()->frame(), (Rect{{10, 10}, {110, 110}}));
    progress->start();
    progress->setProgress(0.3);
    advance(5s);
    EXPECT_DOUBLE_EQ(progress->progressBar()->progress(), 0.3);
    progress->stop();
    EXPECT_TRUE(progress->isHidden());
    EXPECT_DOUBLE_EQ(progress->progressBar()->progress(), 1);
    // The view is hidden by now, so the second stop() must leave 0.5 as it is.
    progress->setProgress(0.5);
    progress->stop();
    EXPECT_DOUBLE_EQ(progress->progressBar()->progress(), 0.5);
}

}  // namespace
}  // namespace quenta

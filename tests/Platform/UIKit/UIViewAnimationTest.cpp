/*
 * Checks when view animations apply their values and when they report their end. Property changes
 * are visible at once, while completions and stop handlers wait for the run loop, which the tests
 * move on with `advance` or `runPending`. Several tests stop one millisecond before an end is due
 * and then step onto it, so an early or late report fails. Blocks can nest, in the closure form
 * and in the begin/commit form, and image sequences run on the same loop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using UIViewAnimationTest = test::ScreenTest;

TEST_F(UIViewAnimationTest, FinalValuesAtOnceCompletionAfterDelayAndDuration) {
    auto view = std::make_shared<UIView>(makeRect(0, 0, 10, 10));
    std::vector<bool> finished;
    // A duration of 0.3 after a delay of 0.2 puts the completion at 500 ms; 499 ms must still be
    // too early.
    UIView::animateWithDuration(0.3, 0.2, UIView::curveEaseInOut, [&] {
        view->setAlpha(0);
        view->setFrame(makeRect(0, 100, 10, 10));
    }, [&](bool done) { finished.push_back(done); });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->frame(), makeRect(0, 100, 10, 10));
    advance(499ms);
    EXPECT_TRUE(finished.empty());
    advance(1ms);
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST_F(UIViewAnimationTest, ZeroAndBadDurationsCompleteOnALaterTurn) {
    int completions = 0;
    UIView::animateWithDuration(0, 0, 0, [] {}, [&](bool) { ++completions; });
    // A negative duration and a delay that isn't a number both count as no wait, and a missing
    // animation block is skipped. The completion still has to come.
    UIView::animateWithDuration(-1, std::numeric_limits<double>::quiet_NaN(), 0, nullptr, [&](bool) { ++completions; });
    EXPECT_EQ(completions, 0);  // never inside the call
    // One run of the pending work, without moving time on, is enough for both.
    loop().runPending();
    EXPECT_EQ(completions, 2);
}

TEST_F(UIViewAnimationTest, NestedBlocksTakeTheOuterDurationUnlessTheyOverrideIt) {
    std::vector<std::string> order;
    UIView::animateWithDuration(1.0, 0, 0, [&] {
        // Runs inside the outer block, so its own 0.2 gives way to the outer 1.0.
        UIView::animateWithDuration(0.2, 0, 0, [] {}, [&](bool) { order.push_back("inherits"); });
        UIView::animateWithDuration(0.2, 0, UIView::overrideInheritedDuration, [] {},
                                    [&](bool) { order.push_back("overrides"); });
    }, [&](bool) { order.push_back("outer"); });
    // The outer closure has already returned, though its animation still runs; nesting depends on
    // the closure, so this one keeps its 0.2.
    UIView::animateWithDuration(0.2, 0, 0, [] {}, [&](bool) { order.push_back("after"); });  // not nested any more
    advance(200ms);
    EXPECT_EQ(order, (std::vector<std::string>{"overrides", "after"}));
    advance(799ms);
    EXPECT_EQ(order.size(), 2u);
    // The inheriting block and the outer one both fall due at 1000 ms, and the nested completion
    // comes first.
    advance(1ms);
    EXPECT_EQ(order, (std::vector<std::string>{"overrides", "after", "inherits", "outer"}));
}

TEST_F(UIViewAnimationTest, BeginCommitAppliesAtOnceRecordsItsTransitionAndStopsAfterItsDuration) {
    auto page = std::make_shared<UIView>(makeRect(0, 0, 320, 480));
    std::vector<std::string> stopped;
    // Opens a block that stays open until its commit; the static setters act on the innermost open
    // one, so begin and commit have to pair up.
    UIView::beginAnimations("flip");
    UIView::setAnimationDuration(0.75);
    UIView::setAnimationDelay(0.25);
    UIView::setAnimationCurve(UIView::curveEaseInOut);
    UIView::setAnimationTransition(UIView::AnimationTransition::flipFromLeft, page, true);
    UIView::setAnimationDidStopHandler([&](const std::string& id, bool finished) {
        if (finished) stopped.push_back(id);
    });
    UIView::beginAnimations("inner");  // nested: the setters act on the inner block
    UIView::setAnimationDuration(0.1);
    UIView::setAnimationDidStopHandler([&](const std::string& id, bool) { stopped.push_back(id); });
    UIView::commitAnimations();
    // The inner block is committed, so this change belongs to the outer one again. It takes effect
    // at once, before that block is committed.
    page->setHidden(true);
    EXPECT_TRUE(page->isHidden());
    EXPECT_TRUE(page->layer().transitions.empty());  // recorded at commit
    UIView::commitAnimations();
    // The recorded duration is the 0.75 of the animation alone, without the delay of 0.25.
    EXPECT_EQ(page->layer().transitions, (std::vector<LayerTransition>{{"flipFromLeft", "", 0.75}}));
    advance(100ms);
    EXPECT_EQ(stopped, std::vector<std::string>{"inner"});
    advance(899ms);
    EXPECT_EQ(stopped.size(), 1u);
    // 100 + 899 + 1 = 1000 ms, the outer delay and duration together.
    advance(1ms);
    EXPECT_EQ(stopped, (std::vector<std::string>{"inner", "flip"}));
    UIView::commitAnimations();  // nothing open: ignored
    // A setter without an open block must be harmless too.
    UIView::setAnimationDuration(5);
}

TEST_F(UIViewAnimationTest, ImageSequenceCyclesOnTheRunLoopAndStopsAfterItsRepeatCount) {
    std::vector<std::shared_ptr<UIImage>> frames;
    for (int i = 1; i <= 3; ++i) frames.push_back(UIImage::imageWithBitmap(Bitmap(i, 1)));
    auto view = std::make_shared<UIImageView>(makeRect(0, 0, 10, 10));
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating());  // no images
    view->setAnimationImages(frames);
    // The duration covers one whole cycle, so each of the three images shows for 100 ms.
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), frames[0]);
    advance(100ms);
    EXPECT_EQ(view->displayedImage(), frames[1]);
    // Now at 300 ms: the first cycle is complete and the second begins with the first image.
    advance(200ms);
    EXPECT_EQ(view->completedCycles(), 1);
    EXPECT_EQ(view->displayedImage(), frames[0]);
    advance(300ms);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->completedCycles(), 2);
    EXPECT_EQ(view->displayedImage(), nullptr);  // back to its (absent) still image

    // Zero means no end: ten seconds are more than 33 cycles of 0.3, and only `stopAnimating` ends
    // them.
    view->setAnimationRepeatCount(0);
    view->startAnimating();
    advance(10s);
    EXPECT_TRUE(view->isAnimating());
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
}

}  // namespace
}  // namespace quenta

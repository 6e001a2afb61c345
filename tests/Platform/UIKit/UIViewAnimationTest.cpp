#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using UIViewAnimationTest = test::ScreenTest;

TEST_F(UIViewAnimationTest, FinalValuesAtOnceCompletionAfterDelayAndDuration) {
    auto view = std::make_shared<UIView>(makeRect(0, 0, 10, 10));
    std::vector<bool> finished;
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
    UIView::animateWithDuration(-1, std::numeric_limits<double>::quiet_NaN(), 0, nullptr, [&](bool) { ++completions; });
    EXPECT_EQ(completions, 0);  // never inside the call
    loop().runPending();
    EXPECT_EQ(completions, 2);
}

TEST_F(UIViewAnimationTest, NestedBlocksTakeTheOuterDurationUnlessTheyOverrideIt) {
    std::vector<std::string> order;
    UIView::animateWithDuration(1.0, 0, 0, [&] {
        UIView::animateWithDuration(0.2, 0, 0, [] {}, [&](bool) { order.push_back("inherits"); });
        UIView::animateWithDuration(0.2, 0, UIView::overrideInheritedDuration, [] {},
                                    [&](bool) { order.push_back("overrides"); });
    }, [&](bool) { order.push_back("outer"); });
    UIView::animateWithDuration(0.2, 0, 0, [] {}, [&](bool) { order.push_back("after"); });  // not nested any more
    advance(200ms);
    EXPECT_EQ(order, (std::vector<std::string>{"overrides", "after"}));
    advance(799ms);
    EXPECT_EQ(order.size(), 2u);
    advance(1ms);
    EXPECT_EQ(order, (std::vector<std::string>{"overrides", "after", "inherits", "outer"}));
}

}  // namespace
}  // namespace quenta

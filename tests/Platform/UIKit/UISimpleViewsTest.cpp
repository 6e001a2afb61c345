/*
 * Checks the sizes and limits of three small views: a label measuring and shrinking its text, a
 * spinner hiding while it stands still, and a progress bar holding its value between 0 and 1. Each
 * test builds its view directly, without a window, and reads the result right after each setter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIProgressView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using UISimpleViewsTest = test::ScreenTest;

TEST_F(UISimpleViewsTest, LabelSizeFollowsTheTestMetricAndItsLineLimit) {
    UILabel label(makeRect(0, 0, 100, 20));
    label.setFont(UIFont::systemFontOfSize(12));  // narrow 6, wide 12, line 14
    label.setText("你好abc");
    // Two wide and three narrow characters give 2 * 12 + 3 * 6 = 42; an empty size sets no limit
    // on the width.
    EXPECT_EQ(label.sizeThatFits({}), (Size{42, 14}));
    label.setText(std::string(30, 'a'));  // 180 wide
    EXPECT_EQ(label.sizeThatFits({100, 0}), (Size{100, 14}));  // one line, cut to the width
    label.setNumberOfLines(0);
    // A width of 60 holds ten narrow characters, so 30 of them need three lines; 0 lines means no
    // limit, and a negative number is kept as 0.
    EXPECT_EQ(label.sizeThatFits({60, 0}).height, 3 * 14);
    label.setNumberOfLines(2);
    EXPECT_EQ(label.sizeThatFits({60, 0}).height, 2 * 14);
    label.setNumberOfLines(-3);
    EXPECT_EQ(label.numberOfLines(), 0);
}

TEST_F(UISimpleViewsTest, LabelShrinksItsFontToFitButNotBelowTheMinimum) {
    UILabel label(makeRect(0, 0, 90, 20));
    label.setFont(UIFont::systemFontOfSize(14));
    label.setText(std::string(20, 'a'));  // 140 wide at 14 pt
    EXPECT_EQ(label.displayedFont().pointSize(), 14);
    label.setAdjustsFontSizeToFitWidth(true);
    // Twenty characters have 90 points, 4.5 each, and a narrow character is half the font size
    // wide: 9.
    EXPECT_EQ(label.displayedFont().pointSize(), 9);
    label.setMinimumFontSize(10);
    // At 10 points the text is 100 wide and no longer fits into 90; the minimum wins.
    EXPECT_EQ(label.displayedFont().pointSize(), 10);
}

TEST_F(UISimpleViewsTest, SpinnerIsHiddenExactlyWhileStoppedUnlessToldOtherwise) {
    UIActivityIndicatorView spinner(UIActivityIndicatorView::Style::whiteLarge);
    EXPECT_EQ(spinner.frame().size, (Size{37, 37}));
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_TRUE(spinner.isAnimating());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    spinner.setHidesWhenStopped(false);
    // The earlier stop left the spinner hidden, so it is shown by hand before checking that
    // another stop leaves it visible.
    spinner.setHidden(false);
    spinner.stopAnimating();
    EXPECT_FALSE(spinner.isHidden());
}

TEST_F(UISimpleViewsTest, ProgressStaysBetweenZeroAndOne) {
    UIProgressView bar;
    // NaN has no place in the range and becomes 0, while infinity is held to 1 like any value that
    // is too large.
    const std::pair<double, double> cases[] = {{0.6, 0.6}, {7, 1}, {-1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
                                               {std::numeric_limits<double>::infinity(), 1}};
    for (const auto& [given, kept] : cases) {
        bar.setProgress(given);
        EXPECT_EQ(bar.progress(), kept) << given;
    }
}

}  // namespace
}  // namespace quenta

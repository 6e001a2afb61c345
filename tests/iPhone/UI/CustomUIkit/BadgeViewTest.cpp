/*
 * Checks how a badge fits its frame to its text and hides when the text is empty. Each width is
 * placed against the frame the badge was created with, not the one the previous text left, so one
 * badge can go through several texts in turn.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/CustomUIkit/UIBadgeView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class BadgeViewTest : public test::ScreenTest {};

TEST_F(BadgeViewTest, BadgeWidensToItsTextKeepingItsRightEdgeAndNarrowsKeepingItsLeftEdge) {
    auto badge = UIBadgeView::create(Rect{60, 0, 20, 12});
    // The created frame runs from 60 to 80. Widths above 20 end at 80, so 30 starts at 50 and 54
    // (4 * 12 + 6) at 26; a width of 12 stays at 60.
    const struct {
        const char* text;
        Rect frame;
    } cases[] = {
        {"断线", {50, 0, 30, 12}},          // two wide characters at 12 pt: 24 + 6
        {"1", {60, 0, 12, 12}},             // one narrow character: 6 + 6
        {"断线断线断线", {26, 0, 54, 12}},  // wrapped within 50 points: 4 characters a line
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.text);
        badge->setText(change.text);
        EXPECT_FALSE(badge->isHidden());
        EXPECT_EQ(badge->frame(), change.frame);
        EXPECT_EQ(badge->textlbl()->text(), change.text);
        for (const auto& part : badge->subviews()) EXPECT_EQ(part->frame(), (Rect{0, 0, change.frame.size.width, 12}));
    }
}

TEST_F(BadgeViewTest, NoTextHidesTheBadgeUntilATextShowsItAgain) {
    auto badge = UIBadgeView::create(Rect{60, 0, 20, 12}, "");
    badge->setText("断线");
    badge->setText("");
    EXPECT_TRUE(badge->isHidden());
    // Hiding leaves the label's last text in place.
    EXPECT_EQ(badge->textlbl()->text(), "断线");
    badge->setText("1");
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->frame(), (Rect{60, 0, 12, 12}));
}

}  // namespace
}  // namespace quenta

/*
 * Taps posts of different categories in one list and checks which screen each opens: comments for
 * a plain post, the activity detail for a notice, sign-up or vote, and a web page for a survey.
 * The list is returned to between taps, so its rows keep their positions.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "tests/iPhone/UI/Activity/HVUIGroupWeiboControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIGroupWeiboControllerTest, ATappedPostOpensByItsCategory) {
    // The list shows the latest post first, so adding in this order gives plain row 0, notice 1,
    // sign up 2, vote 3 and survey 4.
    addPost(kColleague, "survey", 4, kAbove32Bits);
    addPost(kColleague, "vote", 3, 31);
    addPost(kColleague, "sign up", 2, 21);
    addPost(kColleague, "notice", 1, 11);
    addPost(kColleague, "plain");
    const auto home = openHome();
    auto& list = *home->dataTableView();
    ASSERT_EQ(list.weiboArray().size(), 5u);

    tap(list, 0);
    settle();
    const auto comments = std::dynamic_pointer_cast<HVUICommentController>(topController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->sourceId(), list.weiboArray()[0]->serverID);
    EXPECT_EQ(comments->sourcesCategory(), HVUICommentController::kPostCategory);
    navigation->popToViewController(*home, false);
    settle();
    // Each pair is a row and the activity id its post refers to.
    for (const auto& [row, refId] : std::vector<std::pair<int, int64_t>>{{1, 11}, {2, 21}, {3, 31}}) {
        tap(list, row);
        settle();
        const auto detail = std::dynamic_pointer_cast<HVUIActivityDetailController>(topController());
        ASSERT_TRUE(detail) << row;
        EXPECT_EQ(detail->activityID(), refId);
        navigation->popToViewController(*home, false);
        settle();
    }
    tap(list, 4);
    settle();
    const auto page = std::dynamic_pointer_cast<WebHalvomeViewController>(topController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), HVSurveyPage::url(kAbove32Bits).value_or(""));
}

}  // namespace
}  // namespace quenta::test

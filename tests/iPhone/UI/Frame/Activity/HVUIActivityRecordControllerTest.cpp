/*
 * Follows a vote's unanswered members from the list of those who answered to the list of those
 * still waiting, then through a reminder and on to the creation of a new group. Each screen is
 * reached by pressing a button on the one before, so a failed cast ends the case early.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "tests/iPhone/UI/Activity/HVUIActivityRecordControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIActivityRecordControllerTest, TheMembersStillToAnswerAreRemindedAndANewGroupLeavesTheUserOut) {
    const int64_t id = addActivity(30, HVModelActivity::kVote, group, kMobile, {"a"}, {{kColleague, 0}});
    storedGroup()->mode = 0;
    const auto answeredList = open(0, {kColleague}, id);
    answeredList->listButton()->sendActionsForControlEvents(UIControl::touchUpInside);
    const auto waiting = std::dynamic_pointer_cast<HVUIActivityRecordController>(topController());
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->type(), HVUIActivityRecordController::kNotAnswered);
    // The colleague has answered, which leaves the other member and the user. The order compared
    // is the one in which dictRecord iterates.
    std::vector<std::string> names;
    for (const auto& [name, record] : waiting->dictRecord()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{kOther, kMobile}));

    // A group that does not send SMS: no hint.
    waiting->listButton()->sendActionsForControlEvents(UIControl::touchUpInside);
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the reminder's answer");
    EXPECT_EQ(UIAlertView::visibleAlerts().back()->message(), "提醒信息已成功发送");
    EXPECT_EQ(activities.reminders(), std::vector<int64_t>{id});
    UIAlertView::dismissAll();

    waiting->groupButton()->sendActionsForControlEvents(UIControl::touchUpInside);
    const auto creation = std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(topController());
    ASSERT_TRUE(creation);
    // Two members are waiting and one of them is the user, so a single default member remains.
    ASSERT_EQ(creation->arrDefault().size(), 1u);
}

}  // namespace
}  // namespace quenta::test

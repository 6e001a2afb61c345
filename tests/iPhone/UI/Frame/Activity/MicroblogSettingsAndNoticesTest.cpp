/*
 * Selects rows of the group settings one after another and checks that each opens the right screen
 * for the same group. A table pairs each row's index path with a check of the controller that
 * appears; the loop does the selecting, the common checks and the way back. The settings screen
 * stays beneath throughout, so the checks can compare against its group.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Groups/HVUIAssistantController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListController.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "tests/iPhone/UI/Activity/MicroblogSettingsAndNoticesTest.h"

namespace quenta::test {
namespace {

TEST_F(MicroblogSettingsAndNoticesTest, TheRowsOpenTheGroupsOwnScreensForThisGroup) {
    // The microblog home, which pushes these settings, has made the group the open one.
    HVMessageGroupBuzManager().setCurrentMsgGroup(cachedGroup());
    const auto screen = openSettings(kMobile, 0, true);
    // The name only labels failures. An ASSERT inside a check returns from that check alone, so
    // the loop still pops the screen and goes on with the next row.
    struct Case {
        const char* row;
        NSIndexPath path;
        std::function<void(const std::shared_ptr<UIViewController>&)> check;
    };
    const std::vector<Case> cases{
        {"name", {0, 0},
         [&](const std::shared_ptr<UIViewController>& top) {
             const auto editor = std::dynamic_pointer_cast<HVUISettingsTextViewController>(top);
             ASSERT_TRUE(editor);
             EXPECT_EQ(editor->type(), HVUISettingsTextViewController::kGroupName);
             EXPECT_EQ(editor->msgGroup(), screen->msgGroup());
         }},
        {"members", {2, 0},
         [&](const std::shared_ptr<UIViewController>& top) {
             const auto members = std::dynamic_pointer_cast<HVUIGroupMemberListController>(top);
             ASSERT_TRUE(members);
             EXPECT_EQ(members->msgGroup(), screen->msgGroup());
             EXPECT_EQ(members->title(), HVUIGroupMemberListController::kTitle);
             // A set leaves the order of the members out of the comparison. A member without a
             // login name enters as an empty string and makes the comparison fail.
             std::set<std::string> shown;
             for (const auto& member : members->memberTableView()->membersMuArray())
                 shown.insert(member->loginName().value_or(""));
             EXPECT_EQ(shown, (std::set<std::string>{kMobile, kColleague, kOther}));
         }},
        {"assistants", {3, 0},
         [&](const std::shared_ptr<UIViewController>& top) {
             const auto assistants = std::dynamic_pointer_cast<HVUIAssistantController>(top);
             ASSERT_TRUE(assistants);
             // The settings were opened as kMobile, who counts as the group's creator here.
             EXPECT_TRUE(assistants->isCreator());
             EXPECT_EQ(assistants->groupChoose().msgGroup, screen->msgGroup());
             std::set<std::string> candidates;
             for (const auto& row : assistants->groupChoose().arrMember)
                 candidates.insert(row.member->loginName().value_or(""));
             // The creator is not offered as an assistant, so two of the three members remain.
             EXPECT_EQ(candidates, (std::set<std::string>{kColleague, kOther}));
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(driver().selectRow(*screen->tableView(), c.path)) << c.row;
        settle();
        const auto top = navigation->topViewController();
        // A row that opened nothing would leave the settings on top; stopping here also keeps the
        // pop below from removing them.
        ASSERT_NE(top, screen) << c.row;
        EXPECT_TRUE(top->hidesBottomBarWhenPushed()) << c.row;
        c.check(top);
        // The next index path is selected in the settings table, so that screen must be on top
        // again.
        navigation->popViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
}  // namespace quenta::test

/*
 * Exercises what a user can do from a group's member list: add people, dismiss the group, be
 * removed from it and start a new group from chosen members. Each test makes a group on the local
 * service, opens the member screen for it and acts through the bar buttons, the chooser's delegate
 * or the service itself. It then compares the requests that arrived, 9102 for added members and
 * 9106 for a dismissal, with the alerts and the screen that remain. Visible alerts are dismissed
 * between phases, because later checks look for any alert or count them.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "tests/iPhone/UI/Groups/GroupMemberManagementTest.h"

namespace quenta::test {

// Puts the conversation on the stack before the member list is opened, so that two screens of the
// same group are there to hear an event. The group must already be stored.
void GroupMemberManagementTest::pushConversation(int64_t id) {
    auto chat = std::make_shared<HVUIGroupChatDetailController>();
    chat->setMsgGroup(stored(id));
    push(chat);
}

namespace {

// The chosen people are sent once each, without the user and the present members, as bare members;
// success closes the chooser and the list shows the new members.
TEST_F(GroupMemberManagementTest, AddingSendsOnlyNewPeopleAndClosesTheChooserOnSuccess) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto screen = open(id);
    ASSERT_TRUE(driver().tap(*barButton(*screen, "添加成员")));
    auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->delegate(), screen->memberManagement());
    // This person carries a role, a sequence and a group id as if taken from another group; none
    // of them may travel with the request.
    auto withRole = chosen("13700000003", "丙");
    withRole->groupMember()->setRoleCode("QUN-MANAGER");
    withRole->groupMember()->setSequence(5);
    withRole->groupMember()->setGroupID(99);
    // Six people are handed over and two remain: "甲" is already a member, "乙二" repeats the number
    // of "乙", kMobile is the user and "无号" has no number. That leaves "乙" and "丙", in the order
    // chosen.
    chooser->delegate()->contacterSelectDone({chosen("13700000001", "甲"), chosen("13700000002", "乙"),
                                              chosen("13700000002", "乙二"), chosen(kMobile, "我"), withRole,
                                              chosen("", "无号")}, *chooser, chooser->requestType());
    EXPECT_TRUE(findViewWithText(chooser->view(), GroupMemberBars::kAddingText)) << "the panel over the chooser";
    waitFor([&] { return topController() == screen; }, "the chooser closed");
    advance(1s);
    const auto sent = bodiesOf(9102).at(0)["qunMembers"];
    ASSERT_EQ(sent.size(), 2u) << sent.dump();
    EXPECT_EQ(sent[0]["loginName"], "13700000002");
    EXPECT_EQ(sent[1]["loginName"], "13700000003");
    // A field counts as cleared when it is absent or null; only a real value fails.
    for (const char* cleared : {"qunId", "groupId", "sequence", "roleCode"}) {
        EXPECT_FALSE(sent[1].contains(cleared) && !sent[1][cleared].is_null()) << cleared << " " << sent[1].dump();
    }
    // Four are the user, "甲" and the two people just added.
    waitFor([&] { return screen->memberTableView()->membersMuArray().size() == 4; }, "the new members listed");

    // From here on the service refuses every addition, so the refusal text must appear, the panel
    // must go and the chooser must stay for another try.
    service.on(9102, service::Script::answerState(8, "群已满"));
    ASSERT_TRUE(driver().tap(*barButton(*screen, "添加成员")));
    chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
    ASSERT_TRUE(chooser);
    chooser->delegate()->contacterSelectDone({chosen("13700000004", "丁")}, *chooser, chooser->requestType());
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the refusal");
    EXPECT_EQ(alertText(), "群已满");
    EXPECT_EQ(topController(), chooser) << "the chooser stays open";
    EXPECT_FALSE(findViewWithText(chooser->view(), GroupMemberBars::kAddingText));

    // Nobody new: nothing is asked and the chooser closes.
    UIAlertView::dismissAll();
    // The refusing handler is still in place, so the chooser can close only because no request is
    // sent. The count stays at two: the success and the refusal.
    chooser->delegate()->contacterSelectDone({chosen(kMobile, "我")}, *chooser, chooser->requestType());
    advance(1s);
    EXPECT_EQ(topController(), screen);
    EXPECT_EQ(bodiesOf(9102).size(), 2u);
}

// The group conversation with the member list of its group on top: the person's own dismissal takes
// them back without an announcement, and a removal is announced once, by the screen on top.
TEST_F(GroupMemberManagementTest, OverTheGroupConversationTheOwnDismissalIsNotAnnouncedAndARemovalOnlyOnce) {
    // Runs on a while after the event, so that every screen that hears it has answered.
    const auto settle = [&] {
        // Four rounds with half a second each give a late second announcement two seconds to
        // appear before the alerts are counted.
        for (int step = 0; step < 4; ++step) {
            settleBackgroundWork();
            advance(500ms);
        }
    };
    const int64_t mine = makeGroup(kMobile, {person("13700000001", "甲")});
    pushConversation(mine);
    auto screen = open(mine);
    ASSERT_TRUE(driver().tap(*barButton(*screen, "解散群")));
    ASSERT_TRUE(driver().pressAlertButton(0));
    waitFor([&] { return topController() != screen; }, "the way back");
    settle();
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty()) << alertText();
    EXPECT_EQ(framesOf(9106), 1u);
    UIAlertView::dismissAll();
    navigation->popToRootViewControllerAnimated(false);
    advance(1s);

    // This time another person owns the group and the user is a plain member, so the service can
    // remove them while both screens are open.
    const int64_t removed = makeGroup("13700000009", {person(kMobile, "我"), person("13700000001", "甲")});
    pushConversation(removed);
    screen = open(removed);
    groups.removeMembers(removed, {kMobile}, false);
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the removal told");
    settle();
    // Counted only after settling, since the wait above ends with the first alert and the other
    // screen might still add its own.
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(alertText(), GroupMemberManagement::kRemovedText);
}

TEST_F(GroupMemberManagementTest, ANewGroupFromChosenMembersLeavesTheUserOut) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲"), person("13700000002", "乙")});
    const auto screen = open(id);
    ASSERT_TRUE(driver().tap(*barButton(*screen, "新建群")));
    EXPECT_TRUE(screen->isMultipleSelectMode());
    EXPECT_TRUE(screen->memberToolbar()->isHidden());
    const auto ok = std::dynamic_pointer_cast<UIButton>(findViewWithText(screen->createGroupToolbar(), "确定"));
    // With nobody selected yet, the button only asks for members and the selection mode goes on.
    ASSERT_TRUE(driver().tap(*ok));
    EXPECT_EQ(alertText(), GroupMemberManagement::kChooseMembersText);
    UIAlertView::dismissAll();

    auto& table = *screen->memberTableView();
    // Rows 0 and 2 are the user and "乙". Two are selected, yet the creation screen gets only "乙".
    for (int row : {0, 2}) table.tableDelegate()->didSelectRowAtIndexPath(table, {0, row});
    ASSERT_TRUE(driver().tap(*ok));
    advance(1s);
    const auto creation = std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(topController());
    ASSERT_TRUE(creation);
    ASSERT_EQ(creation->arrDefault().size(), 1u);
    EXPECT_EQ(creation->arrDefault()[0]->value(), "13700000002");
    EXPECT_EQ(creation->groupMode(), GroupMode::ordinary);

    // Going back finds both rows still selected: the user was left out of what was handed over,
    // not out of the selection. Only cancelling empties it and ends the mode.
    navigation->popViewControllerAnimated(false);
    advance(1s);
    EXPECT_EQ(table.selectedMemberSet().size(), 2u) << "the choice stays";
    ASSERT_TRUE(driver().tap(*std::dynamic_pointer_cast<UIButton>(findViewWithText(screen->createGroupToolbar(), "取消"))));
    EXPECT_TRUE(table.selectedMemberSet().empty());
    EXPECT_FALSE(screen->isMultipleSelectMode());
}

}  // namespace
}  // namespace quenta::test

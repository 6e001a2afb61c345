/*
 * Drives the member management screen through its bar buttons, delete controls and alerts, and
 * checks the result both on screen and in the packets the scripted service received. Each case
 * stores a group with makeGroup, adjusts the local record where its rule needs it, and pushes the
 * screen through the fixture's open. The service answers later, so a case waits with waitFor
 * before reading a result, and lets time pass with advance before claiming that nothing was sent.
 * Alerts stay visible until dismissed or pressed, and alertText reads the last one, so a case
 * clears each alert before it provokes the next.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Groups/GroupMemberManagementTest.h"

namespace quenta::test {
namespace {

TEST_F(GroupMemberManagementTest, TheBarFollowsTheUsersRoleAndTheGroupsSettings) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    struct Case {
        const char* name;
        std::string creator;
        int64_t accountType;
        int64_t privacy;
        bool manager;
        const char* leaveTitle;
        bool leaveEnabled;
        bool newGroupEnabled;
    };
    // The leave title depends on the creator alone: the manager of the last row still reads 退出群.
    // Account type 1 disables dismissal but not 新建群. Hidden numbers disable 新建群 for an ordinary
    // member, and the manager flag lifts that again.
    const Case cases[] = {
        {"creator", kMobile, 0, 0, true, "解散群", true, true},
        {"creator, account type 1", kMobile, 1, 0, true, "解散群", false, true},
        {"member", "13700000009", 0, 0, false, "退出群", true, true},
        {"member, hidden numbers", "13700000009", 0, 1, false, "退出群", true, false},
        {"manager, hidden numbers", "13700000009", 0, 1, true, "退出群", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row sets all four fields, so no case depends on values an earlier one left in the
        // group.
        const auto screen = open(id, [&](HVModelMessageGroup& group) {
            group.converGroupCreatorLoginName = c.creator;
            group.accountType = c.accountType;
            group.privacyFlag = c.privacy;
            group.selfIsManager = c.manager;
        });
        EXPECT_EQ(screen->title(), "成员管理");
        // The button is looked up by its title, so finding it is itself the check of the title,
        // and it must be found before it is dereferenced.
        const auto leave = barButton(*screen, c.leaveTitle);
        ASSERT_TRUE(leave);
        EXPECT_EQ(leave->isEnabled(), c.leaveEnabled);
        EXPECT_EQ(barButton(*screen, "新建群")->isEnabled(), c.newGroupEnabled);
        EXPECT_TRUE(screen->createGroupToolbar()->isHidden());
        EXPECT_EQ(screen->memberTableView()->frame().maxY(), screen->view()->bounds().size.height - 40);
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

TEST_F(GroupMemberManagementTest, AGroupClosedToOrdinaryMembersRefusesTheirChangesWithoutAPacket) {
    // The refusal needs all of this together: another creator, the user as a plain member,
    // maintainType 1 and no manager flag.
    const int64_t id = makeGroup("13700000009", {person(kMobile, "我"), person("13700000001", "甲")});
    const auto screen = open(id, [](HVModelMessageGroup& group) {
        group.maintainType = 1;
        group.selfIsManager = false;
    });
    for (const char* title : {"移除成员", "添加成员"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(driver().tap(*barButton(*screen, title)));
        EXPECT_EQ(alertText(), GroupMemberRules::kManagersOnlyText);
        // Both buttons give the same text, so an alert left over from the first pass would hide a
        // missing one in the second.
        UIAlertView::dismissAll();
    }
    EXPECT_FALSE(screen->memberTableView()->membersEditing());
    EXPECT_EQ(topController(), screen) << "no chooser";
    // Gives a packet time to go out; without the pause, a count of zero could mean only that it
    // had not been sent yet.
    advance(2s);
    EXPECT_EQ(framesOf(9104) + framesOf(9102), 0u);
}

TEST_F(GroupMemberManagementTest, RemovalModeSwitchesOnAndOffWithItsTitle) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto screen = open(id);
    const auto remove = barButton(*screen, "移除成员");
    // The member shows its delete control while the mode is on; the user's own row never does.
    const auto controlShown = [&](int row) {
        // A row without a cell also counts as not showing the control, so only the expectation of
        // true proves that the cell exists.
        const auto cell = screen->memberTableView()->cellForRowAtIndexPath({0, row});
        return cell && cell->editingControl() && !cell->editingControl()->isHidden();
    };
    // One button object serves both passes, because its title changes to 完成移除 after the first tap
    // and a lookup by the old title would then fail.
    for (const bool on : {true, false}) {
        ASSERT_TRUE(driver().tap(*remove));
        EXPECT_EQ(screen->memberTableView()->membersEditing(), on);
        EXPECT_EQ(remove->currentTitle(), on ? "完成移除" : "移除成员");
        EXPECT_FALSE(controlShown(0)) << on;
        EXPECT_EQ(controlShown(1), on);
    }
}

// A removal through the screen: the service's change rebuilds the list and its answer ends the
// wait; a refusal is shown and keeps the member.
TEST_F(GroupMemberManagementTest, RemovingAMemberWaitsForTheServiceAndShowsARefusal) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲"), person("13700000002", "乙")});
    const auto screen = open(id);
    const auto& table = *screen->memberTableView();
    ASSERT_TRUE(driver().tap(*barButton(*screen, "移除成员")));
    ASSERT_TRUE(driver().tapDeleteControl(*screen->memberTableView(), {0, 1}));
    // Must be read straight after the tap, while the service's answer is still outstanding.
    EXPECT_FALSE(screen->waitingView()->isHidden());
    // The changed list and the end of the wait are separate effects, so both are awaited. The list
    // starts with three members, the user and two others, and drops to two.
    waitFor([&] { return table.membersMuArray().size() == 2 && screen->waitingView()->isHidden(); },
            "the member gone and the wait over");
    EXPECT_EQ(loginNames(table.membersMuArray()), (std::vector<std::string>{kMobile, "13700000002"}));
    EXPECT_EQ(bodiesOf(9104).at(0)["mobiles"], nlohmann::json::array({"13700000001"}));

    // State 7 with a text turns the next removal into a refusal. Row 1 now holds 乙, who moved up
    // when 甲 went.
    service.on(9104, service::Script::answerState(7, "该成员不能移除"));
    screen->memberTableView()->dataSource()->commitEditingStyle(*screen->memberTableView(),
                                                                UITableViewCell::EditingStyle::remove, {0, 1});
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the refusal");
    EXPECT_EQ(alertText(), "该成员不能移除");
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(table.membersMuArray().size(), 2u);
}

TEST_F(GroupMemberManagementTest, TheCreatorDismissesAndIsToldWhenTheServiceRefuses) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    auto screen = open(id);

    // The login state is shared through the singleton, so it is set back below before the steps
    // that need the service. Offline, the tap brings the offline text instead of the question.
    HVSettings::getInstance()->updateSysStatusLogout();
    ASSERT_TRUE(driver().tap(*barButton(*screen, "解散群")));
    EXPECT_EQ(alertText(), GroupLeaving::kOfflineText);
    UIAlertView::dismissAll();
    HVSettings::getInstance()->updateSysStatusLoginSuccess();

    // A refusal is told with the service's text, and the screen stays.
    service.on(9106, service::Script::answerState(7, "群内还有活动"));
    ASSERT_TRUE(driver().tap(*barButton(*screen, "解散群")));
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->title(), GroupLeaving::kDismissQuestion);
    // Button 0 confirms the question. The wait that follows accepts any visible alert, so it
    // relies on the question having closed with the press.
    ASSERT_TRUE(driver().pressAlertButton(0));
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the refusal");
    EXPECT_EQ(alertText(), "群内还有活动");
    EXPECT_EQ(topController(), screen);
    UIAlertView::dismissAll();

    service.on(9106, service::Script::answerState(0, ""));
    ASSERT_TRUE(driver().tap(*barButton(*screen, "解散群")));
    ASSERT_TRUE(driver().pressAlertButton(0));
    waitFor([&] { return topController() != screen; }, "back to the conversations");
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty()) << "no further alert";
    // One packet was refused and one accepted; the offline tap added none.
    EXPECT_EQ(framesOf(9106), 2u);
    // The local record goes with the dismissal, so the lookup by id comes back empty.
    EXPECT_FALSE(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id));
}

TEST_F(GroupMemberManagementTest, LeavingAndBeingRemovedBothReturnToTheConversations) {
    const int64_t left = makeGroup("13700000009", {person(kMobile, "我"), person("13700000001", "甲")});
    auto screen = open(left);
    ASSERT_TRUE(driver().tap(*barButton(*screen, "退出群")));
    EXPECT_EQ(driver().currentAlert()->title(), GroupLeaving::kExitQuestion);
    ASSERT_TRUE(driver().pressAlertButton(0));
    waitFor([&] { return topController() != screen; }, "back after leaving");
    EXPECT_EQ(framesOf(9103), 1u);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    // The user has already left the first group, so a second one is needed; the first then serves
    // as the other group whose changes must not matter here.
    const int64_t removed = makeGroup("13700000009", {person(kMobile, "我"), person("13700000001", "甲")});
    screen = open(removed);
    // Another group's departure is not this screen's business.
    groups.removeMembers(left, {"13700000001"}, true);
    // Now the group is the one on screen and the number is the user's own, which is what raises
    // the alert.
    groups.removeMembers(removed, {kMobile}, false);
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the removal told");
    EXPECT_EQ(driver().currentAlert()->title(), "提示");
    EXPECT_EQ(alertText(), GroupMemberManagement::kRemovedText);
    ASSERT_TRUE(driver().pressAlertButton(0));
    advance(1s);
    EXPECT_NE(topController(), screen);
}

}  // namespace
}  // namespace quenta::test

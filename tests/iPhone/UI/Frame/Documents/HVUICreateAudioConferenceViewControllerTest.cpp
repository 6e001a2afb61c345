/*
 * Creates audio conferences from given contacts and checks the member list, the request sent to
 * the service and the screens left on the navigation stack. Opening the screen merges the contacts
 * by number, starting it sends message 15101, and the control panel then takes its place, above
 * the group's conversation if there is one.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Chat/ConversationScreens.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "tests/iPhone/UI/Documents/HVUICreateAudioConferenceViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(ConferenceCreationTest, MembersAreListedOncePerNumberAndTheUsersOwnEntryCannotBeRemoved) {
    // Four contacts become two members: the second card with 13700000001 is dropped in favour of
    // the first, and the one without a number is left out.
    const auto screen = open({contact("群里的我", kMobile), contact("甲", "13700000001"),
                              contact("甲二", "13700000001"), contact("无号", "")});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), std::string(kMobile) + ",13700000001")
        << "the own card is not added a second time";
    EXPECT_EQ(screen->membersMuArray().front()->name(), "群里的我");
    EXPECT_TRUE(screen->doneBtn()->isEnabled());
    EXPECT_EQ(screen->confNameTextField()->text(), "电话会议(" + CoreUtils::getMonthDayStringWithDateEx(dateNow()) + ")");
    EXPECT_EQ(screen->memberTableView()->frame().size.height, 2 * Screen::kMemberRowHeight);

    auto& table = *screen->memberTableView();
    const auto source = table.dataSource();
    EXPECT_FALSE(source->canEditRowAtIndexPath(table, {0, 0})) << "the user stays";
    ASSERT_TRUE(source->canEditRowAtIndexPath(table, {0, 1}));
    // The data source is called directly, as the table would after a swipe on row 1. The user in
    // row 0 remains, which is enough to start.
    source->commitEditingStyle(table, UITableViewCell::EditingStyle::remove, {0, 1});
    EXPECT_EQ(ContacterMobiles::joined(screen->membersMuArray()), kMobile);
    EXPECT_TRUE(screen->doneBtn()->isEnabled()) << "the user alone may start a conference";

    // No pay account was set up in this test, so the screen makes one from the user's own number
    // and stores it.
    ASSERT_EQ(screen->payAccount().size(), 1u);
    EXPECT_EQ(screen->getSelectedPayAccount()->account, kMobile);
    EXPECT_EQ(HVUISelectableAccount::load().size(), 1u) << "the made account is stored";
}

TEST_F(ConferenceCreationTest, FromAGroupConversationTheConversationShowsWithThePanelOnTop) {
    const int64_t group = sharedGroup({"13700000001"});
    // The conversation is on the stack before the creation screen opens, which lets the test check
    // below that this same object is kept.
    auto chat = ConversationScreens::groupChat(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group), {}, nullptr);
    push(chat);
    const auto screen = open({contact("我", kMobile), contact("甲", "13700000001")}, group);
    driver().typeText(*screen->confNameTextField(), "");
    start(*screen);

    const auto bodies = bodiesOf(15101);
    ASSERT_EQ(bodies.size(), 1u);
    // The SMS switch is left alone here, so this is its default. The next test turns it off.
    EXPECT_EQ(bodies[0]["notifyAll"], Screen::kNotifyBySms);
    const auto& sent = bodies[0]["audioCon"];
    EXPECT_EQ(sent["qunId"], group);
    EXPECT_EQ(sent["type"], 0);
    EXPECT_EQ(sent["startTime"], 0);
    EXPECT_EQ(sent["payAccount"], kMobile);
    ASSERT_EQ(sent["conMemberList"].size(), 2u);
    // The first member is marked as moderator. For the other the key is absent, not present with
    // 0.
    EXPECT_EQ(sent["conMemberList"][0]["moderator"], 1);
    EXPECT_FALSE(sent["conMemberList"][1].contains("moderator"));

    const auto& stack = navigation->viewControllers();
    // Root, conversation and panel: the creation screen has left the stack, so going back from the
    // panel leads to the conversation.
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[1], chat);
    const auto panel = std::dynamic_pointer_cast<HVUIAudioConferenceControlViewController>(stack[2]);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->conference()->qunId, group);
    EXPECT_TRUE(panel->hidesBottomBarWhenPushed());
}

TEST_F(ConferenceCreationTest, WithoutAKnownGroupThePanelShowsAloneOnTheConversationTab) {
    // No group is passed, so there is no conversation to show and the stack ends up as root and
    // panel.
    const auto screen = open({contact("甲", "13700000001")});
    screen->confNameTextField()->setText("");
    screen->smsNoticeSwitch()->setOn(false);
    start(*screen);

    const auto bodies = bodiesOf(15101);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["notifyAll"], Screen::kNotifyNone);
    EXPECT_EQ(bodies[0]["audioCon"]["title"], "");
    const auto& stack = navigation->viewControllers();
    ASSERT_EQ(stack.size(), 2u) << "no conversation without its group";
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIAudioConferenceControlViewController>(stack[1]));
}

}  // namespace
}  // namespace quenta::test

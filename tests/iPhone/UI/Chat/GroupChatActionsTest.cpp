/*
 * Checks what the user, or a change made by others, does to a group conversation's screen:
 * quoting, deleting, dismissal and removal, a bubble's menu, resending and forwarding. The first
 * argument of makeGroup() decides the user's role: with kPeer the user is a plain member, with
 * kMobile the manager. Changes reach the screen through the main loop and background work, so the
 * cases wait for them or let them settle before reading rows and alerts. Requests to the service
 * are checked by comparing framesOf() before and after an act.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Chat/GroupChatActionsTest.h"

namespace quenta::test {
namespace {

TEST_F(GroupChatActionsTest, ARepliesQuoteNamesTheSenderTheTimeTheKindAndTheText) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    // The sender and the time are the same for each model, so the quotes of others' messages
    // differ only in what follows the head.
    const auto data = [](int32_t type, int32_t category, const std::string& text, const std::string& mime,
                         const std::string& resource) {
        auto made = std::make_shared<HVChatData>();
        made->type = type;
        made->title = "张三";
        made->createDate = "12月01日";
        made->setCreateTime("10:05");
        made->category = category;
        made->msgText = text;
        made->mimeType = mime;
        made->attachementResID = resource;
        return made;
    };
    const std::string head = " \n\n【引文】\n张三   12月01日 10:05";
    struct Case {
        std::shared_ptr<HVChatData> data;
        std::string quote;
    };
    // The label of a notice stands before its text, while that of a voice message follows on a
    // line of its own. A resource without a MIME type counts as a picture. Category 5 with neither
    // text nor resource adds nothing to the head.
    const std::vector<Case> cases = {
        {data(2, 0, "hello", "", ""), head + "\nhello"},
        {data(2, 1, "开会", "", ""), head + "\n[通知]开会"},
        {data(2, 0, "", "image/jpeg", "res-1"), head + "\n[图片]"},
        {data(2, 0, "", "", "res-2"), head + "\n[图片]"},
        {data(2, 0, "听", "voice", "res-3"), head + "\n听\n[语音]"},
        {data(2, 7, "", "", ""), head + "\n[会议]"},
        {data(2, 5, "", "", ""), head},
        // An own message names the user by the member name of the signed-in mobile.
        {data(1, 0, "mine", "", ""), " \n\n【引文】\nname-" + std::string(kMobile) + "   12月01日 10:05\nmine"},
    };
    for (const auto& [model, quote] : cases) EXPECT_EQ(screen->replyQuote(*model), quote);
}

TEST_F(GroupChatActionsTest, AMemberSwipeDeletesLocallyAndAManagerChoosesWithTheSheet) {
    const int64_t asMember = makeGroup(kPeer, {kMobile});
    auto screen = openWithMessages(asMember, {"a", "b", "c"});
    // Row 1 is the second message, "b". A plain member gets no sheet, so the swipe alone deletes
    // it.
    ASSERT_TRUE(driver.swipeDelete(*screen->detailTableView(), {0, 1}));
    EXPECT_TRUE(UIActionSheet::visibleSheets().empty());
    waitFor([&] { return screen->rows().size() == 2; }, "the deletion");
    EXPECT_EQ(texts(*screen), (std::vector<std::string>{"a", "c"}));
    // The message has to be gone from the store as well, not just from the screen's rows.
    EXPECT_EQ(userMessages.getMessageList(DialogId::group(asMember))->size(), 2u);
    navigation->popToRootViewControllerAnimated(false);

    const int64_t asManager = makeGroup(kMobile, {kPeer}, "mine");
    screen = openWithMessages(asManager, {"x", "y"});
    ASSERT_TRUE(driver.swipeDelete(*screen->detailTableView(), {0, 0}));
    ASSERT_EQ(UIActionSheet::visibleSheets().size(), 1u);
    EXPECT_EQ(UIActionSheet::visibleSheets()[0]->buttonTitles(),
              (std::vector<std::string>{"删除", "云端删除", "取消"}));
    // Index 2 is "取消". The work is settled before counting, because a deletion started by mistake
    // would show only later.
    ASSERT_TRUE(driver.pressSheetButton(2));
    settleBackgroundWork();
    EXPECT_EQ(screen->rows().size(), 2);

    const size_t serverDeletes = framesOf(5110);
    ASSERT_TRUE(driver.swipeDelete(*screen->detailTableView(), {0, 0}));
    // Index 1 is "云端删除", which goes through the service: the waiting view is up at once, and the
    // row goes later.
    ASSERT_TRUE(driver.pressSheetButton(1));
    EXPECT_TRUE(screen->waitingView()->superview());
    waitFor([&] { return screen->rows().size() == 1; }, "the service's deletion");
    EXPECT_EQ(framesOf(5110), serverDeletes + 1);
    EXPECT_EQ(texts(*screen), (std::vector<std::string>{"y"}));
}

TEST_F(GroupChatActionsTest, ADeletionNoticeRemovesTheListedMessagesAndKeepsTheOthersInOrder) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = openWithMessages(group, {"a", "b", "c", "d"});
    const int64_t b = *screen->rows().at(1).message->msgID;
    const int64_t d = *screen->rows().at(3).message->msgID;
    // The ids are given against the order of the rows, d before b. Removing rows 3 and 1 of a, b,
    // c, d must leave a and c, whichever order the notice lists them in.
    HVNotificationCenter::postNotificationName(
        HVUserMessageBuzManager::kMessageDelete, {},
        {{"msgIdList", std::vector<int64_t>{d, b}}, {"dialogId", dialog(group)}});
    loop().runPending();
    EXPECT_EQ(texts(*screen), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(screen->detailTableView()->numberOfRowsInSection(0), 2);
    // An empty list does nothing.
    HVNotificationCenter::postNotificationName(HVUserMessageBuzManager::kMessageDelete, {},
                                               {{"msgIdList", std::vector<int64_t>{}}});
    loop().runPending();
    EXPECT_EQ(screen->rows().size(), 2);
}

TEST_F(GroupChatActionsTest, DismissalAndRemovalByOthersAlertThenGoBackAndTheUsersOwnDismissalGoesBackAtOnce) {
    const int64_t dismissed = makeGroup(kPeer, {kMobile}, "dismissed");
    open(dismissed);
    // The group is dismissed past the screen, as if by somebody else, so the screen has to learn
    // of it by itself.
    groups.dismissGroup(dismissed);
    // alertText() joins the title and the message without a separator, hence "提示" directly before
    // the text.
    waitFor([&] { return alertText() == "提示" + std::string(GroupMemberManagement::kDismissedText); },
            "the dismissal alert");
    driver.pressAlertButton(0);
    EXPECT_TRUE(std::dynamic_pointer_cast<GroupListViewController>(top()));

    const int64_t removed = makeGroup(kPeer, {kMobile}, "removed");
    open(removed);
    groups.removeMembers(removed, {kMobile}, false);
    waitFor([&] { return alertText() == "提示" + std::string(GroupMemberManagement::kRemovedText); },
            "the removal alert");
    driver.pressAlertButton(0);
    EXPECT_TRUE(std::dynamic_pointer_cast<GroupListViewController>(top()));

    const int64_t mine = makeGroup(kMobile, {kPeer}, "mine");
    const auto screen = open(mine);
    screen->memberManagement()->dismissGroup();
    // The question comes before anything is dismissed, and button 0 confirms it.
    EXPECT_EQ(alertText(), GroupLeaving::kDismissQuestion);
    driver.pressAlertButton(0);
    waitFor([&] { return std::dynamic_pointer_cast<GroupListViewController>(top()) != nullptr; }, "the way back");
    // Having confirmed the dismissal, the user gets no second alert about it on the way back.
    EXPECT_EQ(alertText(), "");
}

// The first message stands right under the tab strip: its menu opens inside the message table,
// below the press, and leaves the strip (对话/成员/文件/公告) uncovered.
TEST_F(GroupChatActionsTest, TheMenuOfTheTopMessageOpensInsideTheTableNotOverTheTabStrip) {
    const auto screen = openWithMessages(makeGroup(kPeer, {kMobile}), {"第一条", "第二条"});
    auto& table = *screen->detailTableView();
    const auto bubbles = findViews<HVChatCellView>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_EQ(bubbles.size(), 1u);
    ASSERT_TRUE(driver.longPress(*bubbles.front()->chatContentView()));
    settleBackgroundWork();
    auto& menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    // The strip and the table are both brought into window coordinates, so that they can be
    // compared with the menu's frame.
    const Rect strip = *screen->toolbar()->convertRectToView(screen->toolbar()->bounds(), nullptr);
    const Rect shown = *table.convertRectToView(table.bounds(), nullptr);
    EXPECT_GE(menu.menuFrame().minY(), strip.maxY());
    EXPECT_GE(menu.menuFrame().minY(), shown.minY());
    EXPECT_LE(menu.menuFrame().maxY(), shown.maxY());
    // The menu controller is shared, so a menu left open would outlast this case.
    menu.setMenuVisible(false, false);
}

// Opening a message's menu lays its bubble out again, highlighted and then plain: the bubble keeps
// its place under the row's day line instead of moving up over it.
TEST_F(GroupChatActionsTest, AMessagesMenuLeavesItsBubbleUnderTheDayLine) {
    const auto screen = openWithMessages(makeGroup(kPeer, {kMobile}), {"第一条"});
    const auto bubbles = findViews<HVChatCellView>(screen->detailTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_EQ(bubbles.size(), 1u);
    // Taken before the press, as the place that both later layouts are compared with.
    const Rect placed = bubbles[0]->frame();
    // Unless the bubble starts below the day line, an unchanged frame would prove nothing.
    ASSERT_GE(placed.minY(), HVUIGroupChatDetailController::kDayLineHeight);
    ASSERT_TRUE(driver.longPress(*bubbles[0]->chatContentView()));
    settleBackgroundWork();
    auto& menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(bubbles[0]->frame(), placed) << "highlighted";
    menu.setMenuVisible(false, false);
    settleBackgroundWork();
    EXPECT_EQ(bubbles[0]->frame(), placed) << "after the menu";
}

TEST_F(GroupChatActionsTest, ResendingMakesAWholeNewCopyAndForwardingAsksOnceOnTheConversationTab) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    auto card = std::make_shared<HVChatData>();
    card->msgText = "notice text";
    card->category = 1;
    // A value too large for 32 bits, so that narrowing it anywhere on the way to the copy would
    // fail the check below.
    card->refId = kBeyond32Bits;
    const size_t sends = framesOf(5101);
    screen->resendMsg(card);
    // The request to the service and the new row arrive independently, so each has its own wait.
    waitFor([&] { return framesOf(5101) == sends + 1; }, "the copy's send");
    waitFor([&] { return screen->rows().size() == 1; }, "the copy's row");
    const auto copy = screen->rows().at(0).message;
    EXPECT_EQ(copy->refId, kBeyond32Bits);
    EXPECT_EQ(copy->category, 1);
    EXPECT_EQ(copy->address, kMobile);
    // Nothing to send: no copy is stored.
    screen->resendMsg(std::make_shared<HVChatData>());
    // A copy stored by mistake would appear only after background work, so that is finished before
    // the rows are counted.
    settleBackgroundWork();
    EXPECT_EQ(screen->rows().size(), 1);

    // Forwarding from a screen of the second tab opens the chooser on the first.
    auto second = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers()[1]);
    auto elsewhere = std::make_shared<HVUIGroupChatDetailController>();
    elsewhere->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group));
    tabs->setSelectedIndex(1);
    // Pushed on the second tab's own navigation controller, so the chooser has to change tabs to
    // appear on the first.
    second->pushViewController(elsewhere, false);
    settleBackgroundWork();
    elsewhere->dispatchMsg(copy->chatData);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    ASSERT_TRUE(std::dynamic_pointer_cast<HVUIChooseGroupConversationController>(top()));
    // Takes the chooser away, so that the next screen is pushed over the conversation below it.
    navigation->popViewControllerAnimated(false);

    // The chosen group's screen asks once; only "确定" sends, 0.2 s later.
    auto forwarded = std::make_shared<HVUIGroupChatDetailController>();
    forwarded->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group));
    // Set before the push, because the question is expected as soon as the push returns, without
    // any advance().
    forwarded->setChatData(copy->chatData);
    navigation->pushViewController(forwarded, false);
    EXPECT_EQ(alertText(), HVUIGroupChatDetailController::kForwardQuestion);
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    driver.pressAlertButton(1);
    // Counted after the button but before the delay runs out. A copy sent at once would already be
    // in this number, and the wait below would not be met.
    const size_t before = framesOf(5101);
    advance(std::chrono::milliseconds(200));
    waitFor([&] { return framesOf(5101) == before + 1; }, "the forwarded copy");
    // The resent copy from before and the forwarded one are both in this group, so two rows with
    // the same text are expected.
    waitFor([&] { return forwarded->rows().size() == 2; }, "the forwarded row");
    EXPECT_EQ(texts(*forwarded), (std::vector<std::string>{"notice text", "notice text"}));
}

}  // namespace
}  // namespace quenta::test

// Actions on messages, the member tab, the composers and the group's events in the group
// conversation screen, against the local service.
#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "iPhone/UI/Shared/GroupMemberManagement.h"
#include "iPhone/UI/Activity/HVSurveyPage.h"
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Shared/GroupLeaving.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "tests/iPhone/UI/Chat/GroupChatFixture.h"

namespace quenta::test {
namespace {

constexpr int64_t kBeyond32Bits = (int64_t{1} << 40) + 7;

class GroupChatActionsTest : public GroupChatFixture {
protected:
    std::shared_ptr<HVUIGroupChatDetailController> openWithMessages(int64_t group,
                                                                    const std::vector<std::string>& texts) {
        const int64_t now = CoreUtils::getLongFormatWithNowDate();
        for (size_t i = 0; i < texts.size(); ++i)
            storeMessage(group, kPeer, texts[i], now - static_cast<int64_t>(texts.size() - i) * 1000);
        auto screen = open(group);
        waitFor([&] { return screen->rows().size() == static_cast<int>(texts.size()); }, "the messages");
        return screen;
    }
    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }
};

TEST_F(GroupChatActionsTest, ARepliesQuoteNamesTheSenderTheTimeTheKindAndTheText) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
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
    ASSERT_TRUE(driver.swipeDelete(*screen->detailTableView(), {0, 1}));
    EXPECT_TRUE(UIActionSheet::visibleSheets().empty());
    waitFor([&] { return screen->rows().size() == 2; }, "the deletion");
    EXPECT_EQ(texts(*screen), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(userMessages.getMessageList(DialogId::group(asMember))->size(), 2u);
    navigation->popToRootViewControllerAnimated(false);

    const int64_t asManager = makeGroup(kMobile, {kPeer}, "mine");
    screen = openWithMessages(asManager, {"x", "y"});
    ASSERT_TRUE(driver.swipeDelete(*screen->detailTableView(), {0, 0}));
    ASSERT_EQ(UIActionSheet::visibleSheets().size(), 1u);
    EXPECT_EQ(UIActionSheet::visibleSheets()[0]->buttonTitles(),
              (std::vector<std::string>{"删除", "云端删除", "取消"}));
    ASSERT_TRUE(driver.pressSheetButton(2));
    settleBackgroundWork();
    EXPECT_EQ(screen->rows().size(), 2);

    const size_t serverDeletes = framesOf(5110);
    ASSERT_TRUE(driver.swipeDelete(*screen->detailTableView(), {0, 0}));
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

TEST_F(GroupChatActionsTest, CardsOpenTheirScreensWithTheWholeIdentifier) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    screen->showActivity(kBeyond32Bits, 2);
    const auto detail = std::dynamic_pointer_cast<HVUIActivityDetailController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->activityID(), kBeyond32Bits);
    navigation->popViewControllerAnimated(false);

    screen->showActivity(kBeyond32Bits, 4);
    const auto survey = std::dynamic_pointer_cast<WebHalvomeViewController>(top());
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->url(), HVSurveyPage::url(kBeyond32Bits));
    navigation->popViewControllerAnimated(false);

    const auto before = navigation->viewControllers().size();
    screen->showActivity(0, 1);
    screen->showActivity(-5, 1);
    EXPECT_EQ(navigation->viewControllers().size(), before);
}

TEST_F(GroupChatActionsTest, OnlyManagersOpenTheComposers) {
    const int64_t asMember = makeGroup(kPeer, {kMobile});
    auto screen = open(asMember);
    screen->gotoNoticeController();
    EXPECT_EQ(alertText(), HVUIGroupChatDetailController::kComposerManagersOnly);
    EXPECT_EQ(top(), screen);
    driver.pressAlertButton(0);
    navigation->popToRootViewControllerAnimated(false);

    const int64_t asManager = makeGroup(kMobile, {kPeer}, "mine");
    screen = open(asManager);
    struct Case {
        void (HVUIGroupChatDetailController::*entry)();
        int32_t type;
    };
    for (const auto& [entry, type] : std::vector<Case>{{&HVUIGroupChatDetailController::gotoNoticeController, 1},
                                                       {&HVUIGroupChatDetailController::gotoQuestionController, 3},
                                                       {&HVUIGroupChatDetailController::gotoActivityController, 2}}) {
        ((*screen).*entry)();
        const auto composer = std::dynamic_pointer_cast<HVUIStartActivityViewController>(top());
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->activityType(), type);
        EXPECT_EQ(composer->qunId(), asManager);
        navigation->popViewControllerAnimated(false);
    }
    screen->gotoSurveyController();
    const auto survey = std::dynamic_pointer_cast<HVUIStartSurveyController>(top());
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->survey()->qunId, asManager);
}

TEST_F(GroupChatActionsTest, MemberBarsNameTheCreatorsDismissalAndANewGroupLeavesTheUserOut) {
    desk.addAccount(kThird, "third");
    const int64_t mine = makeGroup(kMobile, {kPeer, kThird}, "mine");
    auto screen = open(mine);
    screen->groupSegment()->setSelectedSegmentIndex(HVUIGroupChatDetailController::kTabMembers);
    screen->segmentedChange();
    EXPECT_FALSE(screen->memberToolbarView()->isHidden());
    EXPECT_TRUE(screen->msgTextField()->isHidden());
    EXPECT_TRUE(findViewWithText(screen->memberToolbar(), "解散群"));

    screen->memberManagement()->createGroupBtnTapped();
    EXPECT_TRUE(screen->isMultipleSelectMode());
    screen->memberManagement()->createGroupBtnOkTapped();
    EXPECT_EQ(alertText(), GroupMemberManagement::kChooseMembersText);
    driver.pressAlertButton(0);
    const auto& members = screen->memberTableView()->membersMuArray();
    ASSERT_EQ(members.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        UIButton check;
        check.setTag(i);
        screen->selectGroupMember(check);
    }
    screen->memberManagement()->createGroupBtnOkTapped();
    const auto creation = std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(top());
    ASSERT_TRUE(creation);
    EXPECT_EQ(creation->arrDefault().size(), 2u);
    EXPECT_EQ(ContacterMobiles::joined(creation->arrDefault()).find(kMobile), std::string::npos);
    navigation->popToRootViewControllerAnimated(false);

    const int64_t theirs = makeGroup(kPeer, {kMobile}, "theirs");
    screen = open(theirs);
    EXPECT_TRUE(findViewWithText(screen->memberToolbar(), "退出群"));
}

TEST_F(GroupChatActionsTest, DismissalAndRemovalByOthersAlertThenGoBackAndTheUsersOwnDismissalGoesBackAtOnce) {
    const int64_t dismissed = makeGroup(kPeer, {kMobile}, "dismissed");
    open(dismissed);
    groups.dismissGroup(dismissed);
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
    EXPECT_EQ(alertText(), GroupLeaving::kDismissQuestion);
    driver.pressAlertButton(0);
    waitFor([&] { return std::dynamic_pointer_cast<GroupListViewController>(top()) != nullptr; }, "the way back");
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
    const Rect strip = *screen->toolbar()->convertRectToView(screen->toolbar()->bounds(), nullptr);
    const Rect shown = *table.convertRectToView(table.bounds(), nullptr);
    EXPECT_GE(menu.menuFrame().minY(), strip.maxY());
    EXPECT_GE(menu.menuFrame().minY(), shown.minY());
    EXPECT_LE(menu.menuFrame().maxY(), shown.maxY());
    menu.setMenuVisible(false, false);
}

// Opening a message's menu lays its bubble out again, highlighted and then plain: the bubble keeps
// its place under the row's day line instead of moving up over it.
TEST_F(GroupChatActionsTest, AMessagesMenuLeavesItsBubbleUnderTheDayLine) {
    const auto screen = openWithMessages(makeGroup(kPeer, {kMobile}), {"第一条"});
    const auto bubbles = findViews<HVChatCellView>(screen->detailTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_EQ(bubbles.size(), 1u);
    const Rect placed = bubbles[0]->frame();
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
    card->refId = kBeyond32Bits;
    const size_t sends = framesOf(5101);
    screen->resendMsg(card);
    waitFor([&] { return framesOf(5101) == sends + 1; }, "the copy's send");
    waitFor([&] { return screen->rows().size() == 1; }, "the copy's row");
    const auto copy = screen->rows().at(0).message;
    EXPECT_EQ(copy->refId, kBeyond32Bits);
    EXPECT_EQ(copy->category, 1);
    EXPECT_EQ(copy->address, kMobile);
    // Nothing to send: no copy is stored.
    screen->resendMsg(std::make_shared<HVChatData>());
    settleBackgroundWork();
    EXPECT_EQ(screen->rows().size(), 1);

    // Forwarding from a screen of the second tab opens the chooser on the first.
    auto second = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers()[1]);
    auto elsewhere = std::make_shared<HVUIGroupChatDetailController>();
    elsewhere->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group));
    tabs->setSelectedIndex(1);
    second->pushViewController(elsewhere, false);
    settleBackgroundWork();
    elsewhere->dispatchMsg(copy->chatData);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    ASSERT_TRUE(std::dynamic_pointer_cast<HVUIChooseGroupConversationController>(top()));
    navigation->popViewControllerAnimated(false);

    // The chosen group's screen asks once; only "确定" sends, 0.2 s later.
    auto forwarded = std::make_shared<HVUIGroupChatDetailController>();
    forwarded->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group));
    forwarded->setChatData(copy->chatData);
    navigation->pushViewController(forwarded, false);
    EXPECT_EQ(alertText(), HVUIGroupChatDetailController::kForwardQuestion);
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    driver.pressAlertButton(1);
    const size_t before = framesOf(5101);
    advance(std::chrono::milliseconds(200));
    waitFor([&] { return framesOf(5101) == before + 1; }, "the forwarded copy");
    waitFor([&] { return forwarded->rows().size() == 2; }, "the forwarded row");
    EXPECT_EQ(texts(*forwarded), (std::vector<std::string>{"notice text", "notice text"}));
}

}  // namespace
}  // namespace quenta::test

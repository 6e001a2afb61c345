#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "iPhone/UI/Activity/HVSurveyPage.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Organization/HVUIOrgAdminInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgBaseInfoController.h"
#include "tests/iPhone/UI/Chat/Conversations/HVUISingleChatDetailControllerTest.h"

namespace quenta::test {
namespace {

// A document whose name holds a comma: its bubble shows the whole name and the size after the last
// comma, and the file downloaded under that name opens on the next tap.
TEST_F(HVUISingleChatDetailControllerTest, ADocumentNamedWithACommaShowsAndOpensUnderItsWholeName) {
    // Signed in for the download, its start-up synchronisation over before the bubble is shown.
    const int syncsBefore = groupSyncs;
    signIn();
    waitFor([&] { return groupSyncs > syncsBefore; }, "the start-up synchronisation");
    settleBackgroundWork();
    const std::string name = "报告,终稿.txt";
    resources.store().put("report-id", {std::make_shared<const Bytes>(Bytes(12, 'r')), "text/plain", name});
    receive(kPeer, "", 1000, [&](HVModelMessage& message) {
        message.contentType = 1;
        message.attachResID = "report-id";
        message.mimeType = "text/plain";
        message.attachmentName = name + ",12.00B";
    });
    const auto chat = open(kPeer);
    const auto bubble = chat->bubbleAt(0);
    ASSERT_TRUE(bubble && bubble->fileControl());
    const auto& chip = *bubble->fileControl();
    EXPECT_EQ(chip.description(), name);
    EXPECT_EQ(chip.fileSize(), "12.00B");

    ASSERT_TRUE(driver.tap(chip));
    waitFor([&] { return chip.fileState() != HVUIFileControl::kDownloading; }, "the download");
    ASSERT_TRUE(driver.tap(chip));
    advance(1s);
    const auto viewer = std::dynamic_pointer_cast<WebHalvomeViewController>(top());
    ASSERT_TRUE(viewer) << "the document did not open";
    EXPECT_EQ(viewer->caption(), name);
    ASSERT_TRUE(viewer->resInfo());
    EXPECT_EQ(CoreUtils::readDataWithFile(*viewer->resInfo()), Bytes(12, 'r'));
}

TEST_F(HVUISingleChatDetailControllerTest, ASurveyCardOpensTheSurveyPageAtItsSharedAddress) {
    signIn();
    constexpr int64_t kSurveyId = 5'000'000'001;
    receive(kPeer, "调查", 1000, [&](HVModelMessage& message) {
        message.category = 4;
        message.refId = kSurveyId;
    });
    const auto chat = open(kPeer);
    const auto bubble = chat->bubbleAt(0);
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(driver.tap(*bubble->chatContentView()));
    advance(1s);
    const auto page = std::dynamic_pointer_cast<WebHalvomeViewController>(top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(HVSurveyPage::url(kSurveyId));
    EXPECT_EQ(page->url(), *HVSurveyPage::url(kSurveyId));
}

// Opened from another tab (a member card's "发送Quenta"), not from the list: a reply that arrives
// while it is shown is read, so neither the conversation's row in the list nor the list's tab shows
// an unread badge. The program's own main window, as the application delegate builds it.
TEST_F(HVUISingleChatDetailControllerTest, AReplyArrivingWhileTheConversationIsShownFromAnotherTabIsRead) {
    signIn();
    receive(kPeer, "在吗", 1000);
    userMessages.getMessageList(DialogId::personal(kPeer));  // read: the badges start empty
    auto app = std::make_shared<HalvoAppDelegate_iPhone>();
    UIApplication::sharedApplication().setDelegate(app);
    UIApplication::sharedApplication().launch();
    const std::shared_ptr<void> uninstall(nullptr, [](void*) { UIApplication::sharedApplication().setDelegate(nullptr); });
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    app->showMainWindow();  // past the newcomer guide a fresh data folder shows first
    advance(1s);
    const auto conversations = std::dynamic_pointer_cast<GroupListViewController>(app->nvGroup()->viewControllers().front());
    ASSERT_TRUE(conversations);
    const auto rowBadge = [&] {
        conversations->tableView()->layoutIfNeeded();
        const auto names = [&] {
            std::vector<std::string> found;
            for (const auto& row : conversations->groupMuArray()) found.push_back(row->getName());
            return found;
        }();
        const auto row = std::find(names.begin(), names.end(), kPeer) - names.begin();
        const auto cell = std::dynamic_pointer_cast<UITableCellContactWayListItems>(
            conversations->tableView()->cellForRowAtIndexPath({0, static_cast<int>(row)}));
        return cell && !cell->newMsgBadge()->isHidden() ? cell->newMsgBadge()->textlbl()->text() : std::string("-");
    };
    const auto tabBadge = [&] { return app->nvGroup()->tabBarItem()->badgeValue().value_or("-"); };
    app->appTabController()->setSelectedIndex(1);
    advance(1s);
    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
    chat->setHidesBottomBarWhenPushed(true);
    std::dynamic_pointer_cast<UINavigationController>(app->appTabController()->viewControllers()[1])->pushViewController(chat, false);
    settleBackgroundWork();
    advance(1s);

    messages.send(kPeer, peerMessage("回复"));
    waitFor([&] { return texts(*chat) == std::vector<std::string>{"在吗", "回复"}; }, "the reply shown");
    settleBackgroundWork();
    advance(1s);
    app->appTabController()->setSelectedIndex(0);
    advance(1s);
    EXPECT_EQ(rowBadge(), "-");
    EXPECT_EQ(tabBadge(), "-");
}

TEST_F(HVUISingleChatDetailControllerTest, ThePeerMenuShowsTheCardOrStartsAGroupWithThePeerLast) {
    receive(kPeer, "你好", 1000);
    const auto chat = open(kPeer);
    ASSERT_TRUE(chat->menuButton());
    chat->showTopMenu();
    advance(1s);
    ASSERT_TRUE(chat->topMenuView()->isSelfShow());
    chat->showContactDetail();
    const auto alert = driver.currentAlert();
    ASSERT_TRUE(alert) << "the peer is in no organisation";
    EXPECT_EQ(alert->message(), HVUISingleChatDetailController::kLeftOrganisationAlert);
    driver.pressAlertButton(0);

    chat->createGroup();
    advance(1s);
    const auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(top());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->requestType(), 4);
    chat->contacterSelectDone({HVModelUniversalContacter::initWithName(std::string("甲"), std::string("13900000011")),
                               HVModelUniversalContacter::initWithName(std::string("乙"), std::string("13900000012"))}, *chooser, chooser->requestType());
    advance(1s);
    const auto creation = std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(top());
    ASSERT_TRUE(creation);
    EXPECT_EQ(creation->groupMode(), GroupMode::onlineOnly);
    EXPECT_EQ(ContacterMobiles::joined(creation->arrDefault()), std::string("13900000011,13900000012,") + kPeer);
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "the chooser was replaced";
}

TEST_F(OrganisationAccountChatTest, ThePeersHeadLooksTheAccountUpOnceAndOpensItsAdministratorAndThenItsOrganisation) {
    signIn();
    messages.send("org7001", peerMessage("您好"));
    waitFor([&] { return storedWith("org7001").size() == 1; }, "the account's message");
    const auto chat = open("org7001");
    // Naming the conversation asks for the account until its answer is stored; once it is, the work
    // under way has ended and every request sent has its answer, no naming look-up is on its way.
    // The head then asks on its own.
    waitFor([] { return HVOrganizaionManager::getInstance()->getOrgAdminByLoginName("org7001") != nullptr; },
            "the naming look-up's answer");
    settleBackgroundWork();
    waitFor([] { return SessionMaintainer::getInstance()->messageManager()->pendingCount() == 0; },
            "every naming look-up answered");
    const auto asked = lookedUpNames();
    tapPeerHead(*chat);
    EXPECT_FALSE(chat->waitingView()->isHidden()) << "waiting for the service";
    chat->showContacterDetail(0);  // the overlay takes taps; the screen itself also asks once
    const auto info = [&] { return std::dynamic_pointer_cast<HVUIOrgAdminInfoController>(top()); };
    waitFor([&] { return info() != nullptr; }, "the administrator information");
    auto expected = asked;
    expected.push_back(nlohmann::json::array({"org7001"}));
    EXPECT_EQ(lookedUpNames(), expected) << "one look-up at a time";
    EXPECT_TRUE(chat->waitingView()->isHidden());
    EXPECT_TRUE(info()->hidesBottomBarWhenPushed());
    ASSERT_TRUE(info()->org() && info()->org()->orgEntity);
    EXPECT_EQ(info()->org()->loginName.value_or(""), "org7001");
    EXPECT_EQ(info()->org()->orgEntity->orgID.value_or(0), service::OrganisationDesk::kFirstOrganisationId);
    EXPECT_TRUE(HVOrganizaionManager::getInstance()->getOrgAdminByLoginName("org7001")) << "the account is kept";

    info()->openOrganisation();
    advance(1s);
    const auto base = std::dynamic_pointer_cast<HVUIOrgBaseInfoController>(top());
    ASSERT_TRUE(base);
    EXPECT_EQ(base->org()->orgID.value_or(0), service::OrganisationDesk::kFirstOrganisationId);
}

}  // namespace
}  // namespace quenta::test

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIToastView.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Frame/HVNewcomerGuide.h"
#include "iPhone/UI/Frame/PZAppStart.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Frame/FrameFixture.h"
#include "tools/local-service/OrganisationDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class HalvoAppDelegateLaunchTest : public test::FrameFixture {
protected:
    // The root of the start window shown, or null while the main window shows.
    std::shared_ptr<UIViewController> startScreen() const {
        const auto navigation = std::dynamic_pointer_cast<UINavigationController>(delegate->appStartController());
        return navigation ? navigation->viewControllers().front() : nullptr;
    }
};

enum class FirstWindow { guide, mainWindow, phoneNumber };
struct FirstWindowCase {
    bool seenGuide;
    bool signedIn;
    FirstWindow expected;
};

class FirstWindowTest : public HalvoAppDelegateLaunchTest, public testing::WithParamInterface<FirstWindowCase> {};

TEST_P(FirstWindowTest, TheFirstWindowFollowsTheStoredSettings) {
    if (GetParam().seenGuide) storeSeenGuide();
    if (GetParam().signedIn) storeSignIn();

    launch();

    EXPECT_TRUE(delegate->window->isKeyWindow());
    switch (GetParam().expected) {
        case FirstWindow::guide:
            EXPECT_TRUE(std::dynamic_pointer_cast<HVNewcomerGuide>(startScreen()));
            EXPECT_FALSE(PZAppStart::splashWindow());
            break;
        case FirstWindow::mainWindow:
            EXPECT_EQ(delegate->appStartController(), nullptr);
            EXPECT_EQ(delegate->window->rootViewController(), delegate->appTabController());
            EXPECT_EQ(delegate->appTabController()->selectedIndex(), 1u);
            EXPECT_TRUE(PZAppStart::splashWindow());
            EXPECT_TRUE(HVServiceInit::getInstance()->canSync());
            break;
        case FirstWindow::phoneNumber:
            EXPECT_TRUE(std::dynamic_pointer_cast<HVGetCheckCode>(startScreen()));
            EXPECT_EQ(delegate->appTabController(), nullptr);
            break;
    }
}

// The first launch of this version shows the guide even with a stored sign-in.
INSTANTIATE_TEST_SUITE_P(StoredSettings, FirstWindowTest,
                         testing::Values(FirstWindowCase{false, true, FirstWindow::guide},
                                         FirstWindowCase{false, false, FirstWindow::guide},
                                         FirstWindowCase{true, true, FirstWindow::mainWindow},
                                         FirstWindowCase{true, false, FirstWindow::phoneNumber}),
                         [](const testing::TestParamInfo<FirstWindowCase>& info) {
                             return std::string(info.param.seenGuide ? "SeenGuide" : "FirstLaunch") +
                                    (info.param.signedIn ? "SignedIn" : "NotSignedIn");
                         });

TEST_F(HalvoAppDelegateLaunchTest, TheSplashCurlsAwayAfterTheLaunchTurnAndIsClearedAfterItsFade) {
    storeSeenGuide();
    storeSignIn();
    HVDatabaseManager::getInstance();  // the main window comes at once, its store open
    launch();
    const auto splash = PZAppStart::splashWindow();
    ASSERT_TRUE(splash);
    const auto image = splash->viewWithTag(PZAppStart::kLaunchImageTag);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isHidden());
    EXPECT_GT(splash->windowLevel(), UIWindow::levelStatusBar);
    EXPECT_FALSE(splash->isUserInteractionEnabled());

    loop().runPending();
    EXPECT_TRUE(image->isHidden());
    EXPECT_EQ(splash->layer().transitions, (std::vector<LayerTransition>{{"pageCurl", "fromRight", 0.75}}));
    EXPECT_TRUE(PZAppStart::splashWindow());

    advance(2900ms);
    EXPECT_TRUE(PZAppStart::splashWindow());
    advance(100ms);
    EXPECT_FALSE(PZAppStart::splashWindow());
    EXPECT_FALSE(splash->isShown());
}

TEST_F(HalvoAppDelegateLaunchTest, TheLaunchConnectsTheConferenceAndSynchronisationWorkAndTheWindowsToasts) {
    storeSeenGuide();
    launch();
    EXPECT_TRUE(HVServiceInit::getInstance()->provided<ConferenceServices>());
    EXPECT_TRUE(HVServiceInit::getInstance()->provided<ContactServices>());
    ToastPresenter::show("网络异常", 2, ToastPresenter::kPositionCenter);
    ASSERT_EQ(driver().toasts().size(), 1u);
    EXPECT_EQ(driver().toasts().front()->text(), "网络异常");
    EXPECT_EQ(UIApplication::sharedApplication().registeredRemoteNotificationTypes(), 7u);
    EXPECT_TRUE(UserDefaults::standard().getBool("push_notification_enable"));
}

TEST_F(HalvoAppDelegateLaunchTest, AStoredSignInReachesTheMainWindowSignedInToTheService) {
    storeSeenGuide();
    storeSignIn();
    launch();
    waitFor([] { return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline; }, "the sign-in");
    EXPECT_EQ(delegate->window->rootViewController(), delegate->appTabController());
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

// The user's message store opens off the main thread: another writer holding it (a catch-up of an
// earlier run, another program) holds up neither the launch nor its sign-in. The loading panel shows
// until the store is open. A launch with a stored sign-in, one conversation stored by an earlier run,
// and another connection to the file holding a write transaction from before the launch.
class HeldStoreLaunchTest : public HalvoAppDelegateLaunchTest {
protected:
    HeldStoreLaunchTest() {
        storeSeenGuide();
        storeSignIn();
        HVDatabaseManager::resetInstance();
        HVDatabaseManager::setLoginMobileSource([] { return std::string(kMobile); });
        storeEarlierConversation();
        HVDatabaseManager::resetInstance();  // as at a launch: nothing has opened the store yet
        otherConnection = std::make_unique<HVDbHelper>(HVDatabaseManager::kMainFileName, HVDbSchema::kVersion,
                                                       DataLocations::documents() / kMobile);
        writer = std::make_unique<test::OtherStoreWriter>(log.recorder(), otherConnection->getDataBase());
    }

    void storeEarlierConversation() {
        auto earlier = std::make_shared<HVModelMessage>();
        earlier->messageType = 1;
        earlier->address = earlier->dialogId = kPeer;
        earlier->flags = 2;
        earlier->readed = 0;
        earlier->state = 0;
        earlier->contentType = 0;
        earlier->serverID = 1001;
        earlier->msgText = "昨天的消息";
        earlier->date = 1'700'000'000'000;
        ASSERT_TRUE(HVUserMessageBuzManager().addMessage(earlier, 1));
        settleBackgroundWork();
        HVUserMessageBuzManager::resetCache();
    }

    // Launches while the writer holds the file; the launch returns with the loading panel shown.
    void launchWhileHeld() {
        beginLaunch();
        log("launched");
        EXPECT_TRUE(delegate->awaitingStore());
        EXPECT_EQ(delegate->appTabController(), nullptr);
        ASSERT_TRUE(delegate->hvWaiting());
        EXPECT_EQ(delegate->hvWaiting()->messageLabel()->text(), "\n数据加载中...");
        EXPECT_EQ(delegate->hvWaiting()->superview(), delegate->window);
    }

    static constexpr const char* kPeer = "13800000001";
    test::EventLog log;
    std::unique_ptr<HVDbHelper> otherConnection;
    std::unique_ptr<test::OtherStoreWriter> writer;
};

TEST_F(HeldStoreLaunchTest, TheLaunchShowsTheLoadingPanelThenTheMainWindowWithTheStoredConversation) {
    launchWhileHeld();
    writer->letGo();

    waitFor([&] { return !delegate->awaitingStore(); }, "the main window once the message store is open");
    EXPECT_EQ(log.events(), (std::vector<std::string>{"launched", "the other writer let go"}));
    EXPECT_EQ(delegate->window->rootViewController(), delegate->appTabController());
    delegate->selectMessageTab();
    const auto list = std::dynamic_pointer_cast<GroupListViewController>(delegate->nvGroup()->viewControllers().front());
    ASSERT_TRUE(list);
    list->refreshMsgGroupListDataInner();
    std::vector<std::string> names;
    for (const auto& row : list->groupMuArray()) names.push_back(row->getName());
    EXPECT_EQ(names, (std::vector<std::string>{kPeer, "Quenta使"}));  // the system messages' row last
}

// A refused sign-in leads to a start window while the store opens: that window stays.
TEST_F(HeldStoreLaunchTest, AStartWindowAskedForWhileTheStoreOpensStaysWhenItHasOpened) {
    launchWhileHeld();
    delegate->showLoginWindow(kMobile);
    EXPECT_FALSE(delegate->hvWaiting());
    writer->letGo();

    waitFor([] { return HVDatabaseManager::isOpen(); }, "the message store's opening");
    loop().runPending();  // what its end posted to the main loop
    EXPECT_TRUE(std::dynamic_pointer_cast<HVLogin>(startScreen()));
    EXPECT_EQ(delegate->appTabController(), nullptr);
    EXPECT_FALSE(delegate->hvWaiting());
}

// A start with a stored sign-in on a user's folder spoilt before the launch, run until the loading
// panel of the first import has come and gone.
class SpoiltStoreLaunchTest : public HalvoAppDelegateLaunchTest {
protected:
    void launchSpoilt(const std::function<void()>& spoil) {
        storeSeenGuide();
        storeSignIn();
        HVDatabaseManager::resetInstance();
        spoil();
        bool began = false;
        HVNotificationCenter::addObserver(&began, [&](const Notification&) { began = true; }, HVServiceInit::kSyncBegin);
        launch();
        waitFor([&] { return began && !delegate->hvWaiting(); }, "the end of the first import's loading panel");
        HVNotificationCenter::removeObserver(&began);
        EXPECT_EQ(delegate->window->rootViewController(), delegate->appTabController());
    }

    service::OrganisationDesk organisations{service, desk};
    const std::filesystem::path folder = DataLocations::documents() / kMobile;
    const std::filesystem::path mainStore = folder / HVDatabaseManager::kMainFileName;
};

TEST_F(SpoiltStoreLaunchTest, ADamagedMainStoreIsNamedInOneAlertKeptAsideAndTheLoadingPanelEnds) {
    const std::string damage(8192, '\x5a');
    launchSpoilt([&] {
        std::filesystem::create_directories(folder);
        std::ofstream(mainStore, std::ios::binary | std::ios::trunc) << damage;
    });

    const auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), HalvoAppDelegate_iPhone::kStoreSetAsideTitle);
    const std::filesystem::path kept = folder / "Halvo18.damaged-20261130-005320.db";
    EXPECT_EQ(alerts[0]->message(), mainStore.string() + " 已损坏，已另存为 " + kept.string() + "，数据将从服务器重新同步。");
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damage);
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(HVOrganizationStartup::kFirstImportKey), "1");
}

// No store can be opened at all: the first import cannot be marked, and its panel ends all the same.
// Each store is named in an alert with the system's reason; nothing is set aside.
TEST_F(SpoiltStoreLaunchTest, AFileInPlaceOfTheUsersFolderStillEndsTheLoadingPanelAndNamesEachStore) {
    launchSpoilt([&] { std::ofstream(folder) << "not a folder"; });
    std::vector<std::string> messages;
    for (const auto& alert : UIAlertView::visibleAlerts()) {
        EXPECT_EQ(alert->title(), HalvoAppDelegate_iPhone::kStoreNotOpenedTitle);
        messages.push_back(alert->message());
    }
    std::sort(messages.begin(), messages.end());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].rfind(mainStore.string() + " 无法打开：", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1].rfind((folder / "HalvoOrg.db").string() + " 无法打开：", 0), 0u) << messages[1];
    EXPECT_NE(messages[0].find("Not a directory"), std::string::npos) << messages[0];
    std::ifstream in(folder);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a folder");
}

// Writes the user's file refuses while another program keeps it locked are named in one alert,
// with the file and SQLite's reason, however many it refuses for that reason.
TEST_F(SpoiltStoreLaunchTest, AMainStoreLockedByAnotherProgramIsNamedInOneAlert) {
    launchSpoilt([] {});
    ASSERT_TRUE(UIAlertView::visibleAlerts().empty());
    HVDatabaseManager::getInstance()->innerDatabase()->setBusyTimeout(20ms);
    // Heard after the window, which observes them from its launch on.
    int refusals = 0;
    HVNotificationCenter::addObserver(&refusals, [&](const Notification&) { ++refusals; }, HVDbHelper::kStoreRefusedWrite);
    SQLiteDatabase holder(mainStore);
    ASSERT_TRUE(holder.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    ASSERT_TRUE(holder.beginTransaction()) << holder.lastErrorMessage();
    // Off the main thread, as the services write; each refused write raises.
    std::thread writes([] {
        for (int64_t value = 1; value <= 3; ++value) {
            EXPECT_THROW(HVSettings::getInstance()->setPrivateSettings("refused", value), NamedException);
        }
    });
    writes.join();
    holder.rollback();
    // The file tells each reason once, however many writes it refuses for it.
    waitFor([&] { return refusals > 0; }, "the refused writes announced on the main thread");
    HVNotificationCenter::removeObserver(&refusals);
    settleBackgroundWork();
    const auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), HalvoAppDelegate_iPhone::kStoreRefusedWriteTitle);
    EXPECT_EQ(alerts[0]->message(), mainStore.string() + " 无法写入：database is locked");
}

TEST_F(HalvoAppDelegateLaunchTest, TheRemoteNotificationTokenGoesToTheSettings) {
    UIApplication::sharedApplication().deliverDeviceToken({1, 2, 3});
    EXPECT_EQ(HVSettings::getInstance()->deviceToken(), (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace quenta

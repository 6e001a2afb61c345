/*
 * Takes a launched app delegate through background entries, the termination and update notices and
 * sign-in results, and checks the alerts, windows, opened addresses and termination requests that
 * follow. The fixture starts with the guide seen and no full sign-in, so a test that needs the
 * tabs builds them through showMainWindow(). Sign-in results arrive as notifications whose
 * reaction runs later on the main loop, hence the runPending() before each check. Several
 * reactions happen once only, and the tests pin down what re-arms them: a new build of the tabs
 * for the update notice, a different result code for a rejected sign-in.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVServiceInit.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/RetiredClient.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "tests/iPhone/UI/Frame/FrameFixture.h"

namespace quenta {
namespace {

class HalvoAppDelegateLifeCycleTest : public test::FrameFixture {
protected:
    // The settings have to be stored before launch(), which chooses the first window from them.
    HalvoAppDelegateLifeCycleTest() {
        storeSeenGuide();
        storeMobileOnly();
        launch();
    }

    static UIApplication& application() { return UIApplication::sharedApplication(); }

    // Builds the tabs, which ask the service for an update, and waits for its answer.
    void buildTabs() {
        // With the store already open the main window comes at once; otherwise the delegate would
        // first wait for it behind the loading panel.
        HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
        awaitUpdateAnswer([this] { delegate->showMainWindow(); });
    }

    // Asks the service again, as each answered sign-in does.
    void askAgain() {
        awaitUpdateAnswer([] { SessionManager::getInstance()->queryUpdatePackageInfo(); });
    }

    // The notice's "no more" box; none without a notice.
    static std::shared_ptr<UIButton> noShowBox(const std::shared_ptr<UIAlertView>& alert) {
        if (!alert) return nullptr;
        for (const auto& view : alert->subviews()) {
            // The box is told from the alert's other buttons by its tag of 1, so a change of that
            // tag in the notice must be made here too.
            if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->tag() == 1) return button;
        }
        return nullptr;
    }

    // The code has to travel as an int64_t: a result whose stateCode is a string is ignored, as a
    // test below shows.
    static void postLogin(int64_t code, const std::string& desc = "") {
        HVNotificationCenter::postNotificationName(SessionManager::kLoginAnnouncement, {},
                                                   {{"stateCode", code}, {"stateDesc", desc}});
    }

    std::shared_ptr<UIViewController> startScreen() const {
        // While the main window shows there is no start controller, the cast yields null and so
        // does this method.
        const auto navigation = std::dynamic_pointer_cast<UINavigationController>(delegate->appStartController());
        return navigation ? navigation->viewControllers().front() : nullptr;
    }
};

TEST_F(HalvoAppDelegateLifeCycleTest, TheTwentyFirstEntryIntoTheBackgroundEndsTheProcess) {
    application().setApplicationIconBadgeNumber(5);
    // The limit is passed only on entry 21: after 20 the counter stands at 20 and nothing has been
    // requested. The badge of 5 is cleared by the first entry and stays at 0 from then on.
    for (int entry = 1; entry <= 20; ++entry) {
        application().enterBackground();
        EXPECT_EQ(application().applicationIconBadgeNumber(), 0);
        application().enterForeground();
    }
    EXPECT_TRUE(application().terminationRequests().empty());
    EXPECT_EQ(delegate->backgroudCount, 20);
    application().enterBackground();
    // The simulated application only records the request with its exit status 0, so the test can
    // go on and read it.
    EXPECT_EQ(application().terminationRequests(), std::vector<int>{0});
}

TEST_F(HalvoAppDelegateLifeCycleTest, TheTerminationNoticeEndsTheProcessWhenAnswered) {
    RetiredClient::showForcedUpgradeAlert();
    loop().runPending();
    const auto alert = driver().currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "应用程序已经发布新版本，现有版本将无法使用，请下载最新版本的应用程序。");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_FALSE(driver().terminateRequested());
    ASSERT_TRUE(driver().pressAlertButton(0));
    EXPECT_EQ(application().terminationRequests(), std::vector<int>{0});
}

TEST_F(HalvoAppDelegateLifeCycleTest, TheUpdateNoticeShowsOncePerBuildOfTheTabs) {
    // This version is the minimum one, which the box remembers; the version named in the message
    // below, 2.0, is a separate value.
    offerUpdate("1.5", false);
    buildTabs();
    // A second answer while the first notice is up must not stack another alert.
    askAgain();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    const auto alert = driver().currentAlert();
    EXPECT_EQ(alert->title(), "发现新版本，马上升级？");
    EXPECT_EQ(alert->message(), "版本号V2.0\n\n新功能\n\n\n");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "升级"}));
    const auto box = noShowBox(alert);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(test::findViewWithText(alert, "该版本不再提示"));

    // "升级" opens the package; the process goes on.
    ASSERT_TRUE(driver().pressAlertButton(1));
    EXPECT_EQ(driver().openedURLs(), std::vector<std::string>{"https://example.com/q.ipa"});
    EXPECT_FALSE(driver().terminateRequested());

    // Not again until the tabs are built again.
    askAgain();
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(HalvoAppDelegateLifeCycleTest, DecliningAForcedUpdateEndsTheProcessAndAnOptionalOneOnlyCloses) {
    // The optional update goes first, so no termination from the forced round can be mistaken for
    // its result.
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force);
        offerUpdate("1.5", force);
        // Passing through this window makes the next showMainWindow() build new tabs, which
        // re-arms the notice. Tabs that were kept would leave it spent.
        delegate->showGetCheckCodeWidow();
        buildTabs();
        ASSERT_TRUE(driver().pressAlertButton(0));
        EXPECT_EQ(driver().terminateRequested(), force);
    }
}

TEST_F(HalvoAppDelegateLifeCycleTest, UpgradingWithoutAPackageAddressOpensNothing) {
    offerUpdate("1.5", false, "");
    buildTabs();
    ASSERT_TRUE(driver().pressAlertButton(1));
    EXPECT_TRUE(driver().openedURLs().empty());
}

TEST_F(HalvoAppDelegateLifeCycleTest, TheBoxSuppressesTheNoticeForThatMinimumVersionOnly) {
    offerUpdate("1.5", true);
    buildTabs();
    auto box = noShowBox(driver().currentAlert());
    ASSERT_TRUE(box);
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_TRUE(box->isSelected());
    // Ticking stores the minimum version at once, without waiting for the notice to be answered.
    EXPECT_EQ(UserDefaults::standard().getString("updateVersion"), "1.5");
    // Closed without a button, since on a forced update button 0 would request termination and
    // button 1 would open the package.
    driver().currentAlert()->dismiss();

    // Suppressed even when forced.
    delegate->showGetCheckCodeWidow();
    buildTabs();
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    offerUpdate("1.6", false);
    // No new build is needed here: the suppressed answer did not use up this build's one notice,
    // and 1.6 differs from the stored 1.5.
    askAgain();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);

    // Unticking stores "" and the notice returns at the next build.
    box = noShowBox(driver().currentAlert());
    ASSERT_TRUE(box);
    // The box of the new notice starts unticked, so the first touch ticks it and the second
    // unticks it.
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    box->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(UserDefaults::standard().getString("updateVersion"), "");
    driver().currentAlert()->dismiss();
    delegate->showGetCheckCodeWidow();
    buildTabs();
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
}

TEST_F(HalvoAppDelegateLifeCycleTest, ARejectedSignInLeadsOnceToThePhoneNumberScreenKeepingTheTabs) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    const auto tabs = delegate->appTabController();
    postLogin(2, "密码错误");
    // Both results are posted before the loop runs; the single alert shows that the second found
    // the flag already set.
    postLogin(2, "密码错误");
    loop().runPending();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(driver().currentAlert()->message(), "密码错误");
    EXPECT_EQ(driver().currentAlert()->buttonTitles(), std::vector<std::string>{"知道了"});
    const auto checkCode = std::dynamic_pointer_cast<HVGetCheckCode>(startScreen());
    ASSERT_TRUE(checkCode);
    EXPECT_EQ(checkCode->bellInput()->text(), kMobile);
    driver().pressAlertButton(0);

    // The flag stays set across windows until another code re-arms it.
    delegate->showMainWindow();
    EXPECT_EQ(delegate->appTabController(), tabs);
    postLogin(2, "密码错误");
    loop().runPending();
    EXPECT_EQ(delegate->appStartController(), nullptr);
    // Any reaction to code 2 is blocked until this different code clears the flag, after which the
    // next rejection leads to the phone number screen again.
    postLogin(0);
    postLogin(2, "密码错误");
    loop().runPending();
    EXPECT_TRUE(std::dynamic_pointer_cast<HVGetCheckCode>(startScreen()));
}

TEST_F(HalvoAppDelegateLifeCycleTest, ADroppedSignInLeadsOnceToAFreshStart) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    const auto tabs = delegate->appTabController();
    postLogin(-2);
    postLogin(-2);
    loop().runPending();
    EXPECT_TRUE(std::dynamic_pointer_cast<HVGetCheckCode>(startScreen()));
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    delegate->showMainWindow();
    // A dropped sign-in discards the tabs, unlike a rejected one. The old controller is still held
    // by the local pointer, so the new one cannot share its address and the comparison is sound.
    EXPECT_NE(delegate->appTabController(), tabs);
    // Building new tabs does not re-arm this reaction, so the main window stays.
    postLogin(-2);
    loop().runPending();
    EXPECT_EQ(delegate->appStartController(), nullptr);
}

TEST_F(HalvoAppDelegateLifeCycleTest, ASignInResultWithoutANumericCodeChangesNothing) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    // Both values have the wrong type, text for the code and a number for the description; the
    // second post carries no values at all. Neither may raise or change the window.
    HVNotificationCenter::postNotificationName(SessionManager::kLoginAnnouncement, {},
                                               {{"stateCode", std::string("2")}, {"stateDesc", int64_t{5}}});
    HVNotificationCenter::postNotificationName(SessionManager::kLoginAnnouncement);
    loop().runPending();
    EXPECT_EQ(delegate->appStartController(), nullptr);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(HalvoAppDelegateLifeCycleTest, ASignInReactionDoesNothingWhileAStartWindowShows) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    postLogin(2, "密码错误");
    const auto shown = std::make_shared<HVGetCheckCode>();
    // The window is put up between the post and the loop's turn, so the reaction must check what
    // is showing when it runs, not when the result arrived.
    delegate->showWindow(shown);
    loop().runPending();
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    EXPECT_EQ(startScreen(), shown);
}

TEST_F(HalvoAppDelegateLifeCycleTest, TheServiceOffersAnUpdateAfterSignInAndTheNoticeShowsOnce) {
    desk.setUpdatePackage(nlohmann::json{{"updateType", 0}, {"versionMajor", "2.0"}, {"versionMin", "1.5"},
                                         {"packageUrl", "https://example.com/p"}, {"packageDesc", "新功能"}});
    // Stored only now, after the fixture's launch, so the sign-in starts with activeApp() below.
    storeSignIn();
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    HVServiceInit::getInstance()->activeApp();
    waitFor([] { return !UIAlertView::visibleAlerts().empty(); }, "the update notice");
    // The tabs and the answered sign-in each ask for an update, so outstanding work is finished
    // before the notices are counted.
    settleBackgroundWork();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(driver().currentAlert()->message(), "版本号V2.0\n\n新功能\n\n\n");
    ASSERT_TRUE(driver().pressAlertButton(1));
    EXPECT_EQ(driver().openedURLs(), std::vector<std::string>{"https://example.com/p"});
}

}  // namespace
}  // namespace quenta

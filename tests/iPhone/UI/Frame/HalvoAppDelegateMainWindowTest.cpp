/*
 * Drives the app delegate's main window through launch, notifications and tab selection, and
 * checks what the window holds afterwards. The fixture's constructor brings a test to the
 * phone-number screen; most tests then open the database and call showMainWindow themselves. From
 * there they post notifications, switch windows or select tabs, and read the outcome from the
 * delegate, its tab controller or the window's subviews. The delegate keeps its state for the
 * length of a test, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSysMessageDataManager.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Contacts/HVUIContactListViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Frame/CustomTabBarItem.h"
#include "iPhone/UI/More/HVMoreControllerV2.h"
#include "iPhone/UI/More/HVUISystemMessage.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Shared/ContacterView.h"
#include "tests/iPhone/UI/Frame/FrameFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// The user's store exists (a mobile number is stored), the phone-number screen shows after launch.
class HalvoAppDelegateMainWindowTest : public test::FrameFixture {
protected:
    HalvoAppDelegateMainWindowTest() {
        // Both values are stored before launch(), so that the delegate already finds them when it
        // starts.
        storeSeenGuide();
        storeMobileOnly();
        launch();
    }

    // Unread system messages with the ids from `first` to `last`.
    static void storeUnreadSystemMessages(int64_t first, int64_t last) {
        // Both ends are included, so (1, 99) makes 99 messages; with `first` above `last`, as in
        // (1, 0), the loop does not run and an empty batch is inserted.
        HVSysMessageDataManager::Messages messages;
        for (int64_t id = first; id <= last; ++id) {
            auto message = std::make_shared<HVModelSysMessage>();
            message->sysMsgID = id;
            message->msg = "message " + std::to_string(id);
            message->mark = HVSysMessageDataManager::kMarkUnread;
            messages.push_back(message);
        }
        HVSysMessageDataManager().insertSysMessages(messages);
    }

    std::shared_ptr<HVUIContactListViewController> contacts() const {
        // Needs the main window: before the first showMainWindow the tab controller is null, and
        // neither it nor the navigation cast is checked here. Tab 1 is the department tab and the
        // contact list is the root of its stack; a root of another class gives null, which the
        // caller asserts on.
        const auto navigation =
            std::dynamic_pointer_cast<UINavigationController>(delegate->appTabController()->viewControllers()[1]);
        return std::dynamic_pointer_cast<HVUIContactListViewController>(navigation->viewControllers().front());
    }
};

TEST_F(HalvoAppDelegateMainWindowTest, TheMainWindowHasFourLookedAfterTabsOpenOnTheDepartmentTab) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    const auto tabs = delegate->appTabController();
    // An assertion rather than an expectation, because the lines below index the tabs without
    // checking the range.
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // Pointers are compared: the delegate's two stacks must be the very objects in tabs 0 and 2,
    // not equal copies.
    EXPECT_EQ(tabs->viewControllers()[0], delegate->nvGroup());
    EXPECT_EQ(tabs->viewControllers()[2], delegate->nvSys());
    const char* titles[] = {"Quenta", "部门", "个人中心", "更多"};
    for (size_t index = 0; index < 4; ++index) {
        const auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers()[index]);
        ASSERT_TRUE(navigation);
        const auto item = std::dynamic_pointer_cast<CustomTabBarItem>(navigation->tabBarItem());
        ASSERT_TRUE(item);
        // Position, title and tag must agree: the tab at index 2, for example, is titled "个人中心"
        // and has tag 2.
        EXPECT_EQ(item->title(), titles[index]);
        EXPECT_EQ(item->tag(), static_cast<int>(index));
        EXPECT_TRUE(item->customNormalImage());
        EXPECT_TRUE(item->customHighlightedImage());
        EXPECT_EQ(navigation->navigationBar()->tintColor(), UIColor::rgba(56 / 255.0, 81 / 255.0, 134 / 255.0));
        EXPECT_TRUE(navigation->navigationBar()->backgroundImage());
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<GroupListViewController>(delegate->nvGroup()->viewControllers().front()));
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUISystemMessage>(delegate->nvSys()->viewControllers().front()));
    EXPECT_TRUE(tabs->tabBar()->backgroundImage());
}

TEST_F(HalvoAppDelegateMainWindowTest, TheBadgeCountsUnreadItemsUpToNinetyNine) {
    struct Case {
        int64_t unread;
        // No value means that there is no badge at all, which is different from a badge with empty
        // text.
        std::optional<std::string> badge;
    };
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    int64_t stored = 0;
    // The cases build on each other and must ascend. The first inserts nothing, the second the ids
    // 1 to 99, and the third only id 100, since `stored` is then 99.
    for (const Case& c : {Case{0, std::nullopt}, Case{99, "99"}, Case{100, "..."}}) {
        SCOPED_TRACE(c.unread);
        storeUnreadSystemMessages(stored + 1, c.unread);
        stored = c.unread;
        // The messages go straight into the database, so this notification is what tells the
        // delegate to bring the badge up to date.
        HVNotificationCenter::postNotificationName(MessageDispatcher::kSystemMessageRefresh);
        EXPECT_EQ(delegate->nvGroup()->tabBarItem()->badgeValue(), c.badge);
        // Only the tab's badge is cut off: with 100 unread it reads "..." while the icon still
        // gets the number 100.
        EXPECT_EQ(UIApplication::sharedApplication().applicationIconBadgeNumber(), c.unread);
    }
}

TEST_F(HalvoAppDelegateMainWindowTest, ShowingTheMainWindowAgainKeepsItsTabsUntilTheUserSignsOut) {
    // Offered before anything else, so that the update query further down has something to
    // announce.
    offerUpdate("1.5", false);
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    // These shared pointers keep the first tabs alive to the end of the test, so a newly built
    // controller cannot get the same address and pass for the old one.
    const auto tabs = delegate->appTabController();
    const auto conversations = delegate->nvGroup();

    // Showing the phone-number screen this way only swaps the window's root; the tabs survive, and
    // the start controller is dropped when the main window returns.
    delegate->showWindow(std::make_shared<HVGetCheckCode>());
    EXPECT_TRUE(delegate->appStartController());
    delegate->showMainWindow();
    EXPECT_EQ(delegate->appTabController(), tabs);
    EXPECT_EQ(delegate->nvGroup(), conversations);
    EXPECT_EQ(delegate->appStartController(), nullptr);
    EXPECT_EQ(delegate->window->rootViewController(), tabs);

    // Registered once: the service's update announcements show one notice even after two builds.
    awaitUpdateAnswer([] { SessionManager::getInstance()->queryUpdatePackageInfo(); });
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);

    // Unlike showWindow with the same kind of screen above, this call makes the delegate give up
    // its tabs, so the next showMainWindow builds new ones.
    delegate->showGetCheckCodeWidow();
    delegate->showMainWindow();
    EXPECT_NE(delegate->appTabController(), tabs);
    EXPECT_NE(delegate->nvGroup(), conversations);
}

TEST_F(HalvoAppDelegateMainWindowTest, OneBlackStripCoversTheStatusBarOfEveryWindowButTheGuide) {
    const auto strips = [&] {
        size_t count = 0;
        // A strip is recognised by its frame alone: it starts at y = -100 and is 120 high, so its
        // lower edge lies at y = 20. Each comparison adds 0 or 1 to the count.
        for (const auto& view : delegate->window->subviews()) count += view->frame() == Rect{{0, -100}, {320, 120}};
        return count;
    };
    EXPECT_EQ(strips(), 1u);
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    delegate->showWindow(std::make_shared<HVGetCheckCode>());
    EXPECT_EQ(strips(), 1u);
    // The last subview is drawn in front, so the strip must still come after the root view that
    // was just swapped in.
    EXPECT_EQ(delegate->window->subviews().back()->frame(), (Rect{{0, -100}, {320, 120}}));
}

TEST_F(HalvoAppDelegateMainWindowTest, SelectingTheDepartmentTabRefreshesTheContactList) {
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    const auto list = contacts();
    ASSERT_TRUE(list);
    // Asking for the view loads it, and the list must have its hosted views before another one is
    // added.
    list->view();
    ASSERT_FALSE(list->viewArray().empty());
    // A hosted view that counts how often the list tells it the tab was selected.
    struct CountingView : UIView, ContacterView {
        std::string nameOfContacterView() const override { return "counting"; }
        void onViewWillAppear() override {}
        // Only a call with true counts; one with false leaves the number unchanged.
        void onControllerShow(bool show) override { shows += show ? 1 : 0; }
        int shows = 0;
    };
    const auto counting = std::make_shared<CountingView>();
    // The same object is passed twice, as the view to host and as the ContacterView to be told
    // about the tab.
    list->addContacterView({counting, counting, {}, {}});
    // The main window opens on tab 1, so the test leaves it first; coming back is then a real
    // change of tab.
    delegate->appTabController()->userSelected(0);
    delegate->appTabController()->userSelected(2);
    EXPECT_EQ(counting->shows, 0);
    delegate->appTabController()->userSelected(1);
    EXPECT_EQ(counting->shows, 1);
}

TEST_F(HalvoAppDelegateMainWindowTest, SelectingATabBeforeTheFirstMainWindowDoesNothing) {
    delegate->selectMessageTab();
    delegate->selectContactListTab();
    delegate->selectSysMessageTab();
    // The three calls must not only return without tabs to select, they must not build any either.
    EXPECT_EQ(delegate->appTabController(), nullptr);
}

TEST_F(HalvoAppDelegateMainWindowTest, TheWaitViewCoversTheFirstImportOnly) {
    // Both opened at sign-in, before the main window: the directory's opening forgets the first
    // import of a fresh file, which the import marks only after it.
    HVDatabaseManager::getInstance();
    HVOrganizaionManager::getInstance();
    delegate->showMainWindow();
    // The first-import mark is not set yet, so this beginning brings up the wait view.
    HVNotificationCenter::postNotificationName(HVServiceInit::kSyncBegin);
    const auto waiting = delegate->hvWaiting();
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->isHidden());
    EXPECT_EQ(waiting->superview(), delegate->window);
    EXPECT_EQ(waiting->messageLabel()->text(), "\n数据加载中...");
    // The panel is centred across the 320-point window: 100 points on the left, 120 of panel, 100
    // on the right.
    EXPECT_EQ(waiting->panel()->frame(), (Rect{{100, 170}, {120, 120}}));

    // A window switch keeps it in front.
    delegate->showMainWindow();
    EXPECT_EQ(delegate->window->subviews().back(), waiting);

    // A second beginning restarts the same view.
    advance(3500ms);
    // The progress has to leave zero first, or the check for 0 after the restart would prove
    // nothing.
    EXPECT_DOUBLE_EQ(waiting->progressBar()->progress(), 0.10);
    HVNotificationCenter::postNotificationName(HVServiceInit::kSyncBegin);
    EXPECT_EQ(delegate->hvWaiting(), waiting);
    EXPECT_DOUBLE_EQ(waiting->progressBar()->progress(), 0);

    // The test sets the mark in place of a real import, and does so before the announcement that
    // takes the view away.
    HVSettings::getInstance()->setPrivateSettings(HVOrganizationStartup::kFirstImportKey, 1);
    HVNotificationCenter::postNotificationName(HVOrganizationStartup::kHomeBranchDownloaded);
    EXPECT_FALSE(delegate->hvWaiting());
    // The delegate has let go of the view, but `waiting` still holds it, so its removal from the
    // window can be checked.
    EXPECT_EQ(waiting->superview(), nullptr);

    // With the mark set, a further sync is no longer a first import and runs without the wait
    // view.
    HVNotificationCenter::postNotificationName(HVServiceInit::kSyncBegin);
    EXPECT_FALSE(delegate->hvWaiting());
}

}  // namespace
}  // namespace quenta

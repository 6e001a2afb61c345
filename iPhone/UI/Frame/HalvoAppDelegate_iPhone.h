#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/Network/RetiredClient.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"

namespace quenta {

class HVUIContactListViewController;
class HVWaitingView;
class HVGuideView;
class Notification;
class UIButton;
class UINavigationController;
class UITabBarController;
struct UITabBarControllerDelegate;
class UIView;
class UIViewController;

// The working application delegate: launches the system, switches the window between a start
// window (one screen in a navigation controller of its own) and the four-tab main window, keeps
// the unread badge and the first-import wait view, and answers the life cycle, update notices,
// sign-in reactions and URLs handed over by other applications. Main thread only.
class HalvoAppDelegate_iPhone : public HalvoAppDelegate,
                                public ForcedUpgradeAlert,
                                public std::enable_shared_from_this<HalvoAppDelegate_iPhone> {
public:
    // Alert tags.
    static constexpr int kUpdateAlertTag = 2;
    static constexpr int kTerminationAlertTag = 4;
    // Entries into the background that are survived; the next one ends the process.
    static constexpr int32_t kBackgroundEntriesSurvived = 20;
    static constexpr const char* kUpdateAlertTitle = "发现新版本，马上升级？";
    // The alerts of a damaged store that was set aside, of one that cannot be opened and of one
    // that refuses a write (once for each reason its file tells).
    static constexpr const char* kStoreSetAsideTitle = "数据文件已损坏";
    static constexpr const char* kStoreNotOpenedTitle = "数据文件无法打开";
    static constexpr const char* kStoreRefusedWriteTitle = "数据文件无法写入";
    static constexpr const char* kNoShowAgainText = "该版本不再提示";
    static constexpr int kNoShowButtonTag = 1;

    HalvoAppDelegate_iPhone();
    ~HalvoAppDelegate_iPhone() override;

    // The shared application's delegate as the working one, for the frame; the screens below use
    // HalvoAppDelegate::current().
    static std::shared_ptr<HalvoAppDelegate_iPhone> sharedAppDelegate();

    // Window switching.
    void showWindow(std::shared_ptr<UIViewController> controller) override;
    void showMainWindow() override;
    void showGetCheckCodeWidow() override;
    void showLoginWindow(const std::string& mobile) override;
    void showRegisterWindow(const std::string& mobile) override;
    void showUserAgreementWidow() override;
    void showNewcomerGuide() override;

    // Tabs of the main window.
    void selectMessageTab();
    void selectContactListTab();
    void selectSysMessageTab() override;
    void showGuidePicture(const std::string& imageName) override;
    const std::shared_ptr<UITabBarController>& appTabController() const { return appTabController_; }
    const std::shared_ptr<UIViewController>& appStartController() const { return appStartController_; }
    const std::shared_ptr<UINavigationController>& nvGroup() const { return nvGroup_; }
    const std::shared_ptr<UINavigationController>& nvSys() const { return nvSys_; }
    const std::shared_ptr<HVGuideView>& guideView() const { return guideView_; }

    void updateBadge(int unused);
    void showWaitView(bool show);
    // Whether the main window waits for the message store to open, its loading panel shown.
    bool awaitingStore() const { return awaitingStore_; }
    // The wait view of the first import, or of the message store's opening, while one exists.
    const std::shared_ptr<HVWaitingView>& hvWaiting() const { return hvWaiting_; }
    // The update notice (also asked for by the more tab's version check).
    void showUpdateAlert() override;
    // The user's documents folder.
    static std::string applicationDocumentsDirectory();

    // Life cycle. The launch first connects the application's services (ApplicationServices), so
    // a program only sets this delegate and launches.
    bool didFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) override;
    void applicationDidEnterBackground(UIApplication& application) override;
    void applicationWillEnterForeground(UIApplication& application) override;
    void applicationDidBecomeActive(UIApplication& application) override;
    void applicationWillTerminate(UIApplication& application) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application, const Bytes& token) override;
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;
    // Adds the "该版本不再提示" box to the update notice.
    void willPresentAlertView(UIAlertView& alertView) override;
    // The termination notice: this client version is retired.
    void termitApp() override;

    // A URL handed over by another application: a payment callback or a document to import.
    bool handleOpenURL(UIApplication& application, const std::string& url) override;

private:
    void addObservers();
    void removeObservers();
    void initUI();
    // The main window's screens read the user's message store, which opens off the main thread
    // (its opening may wait for another writer of the file): until it is open, the loading panel
    // shows over the window there is, and the main window comes when it opens.
    void showMainWindowOnceTheStoreOpens();
    // Ends that wait and its panel: the store opened, or another window was asked for.
    void stopAwaitingStore();
    void showBlackStrip();
    // Cancels the network work and disconnects; ends the process past the survived entries.
    void inActiveApp();
    void newVersionResp();
    void btnNoShowClick(UIButton& button);
    void loginResponse(const Notification& notification);
    void syncBeginResp();
    // One alert for a damaged store that was set aside and opened fresh, or one that cannot be
    // opened, naming the file.
    static void storeAlert(const Notification& notification);
    // Runs the block on a later turn of the main loop while the delegate lives.
    void later(std::function<void(HalvoAppDelegate_iPhone&)> block);

    std::shared_ptr<UITabBarControllerDelegate> tabBarDelegate_;
    std::shared_ptr<UIView> blackStrip_;
    // The sign-in reactions to state codes 2 and -2 each run once until another code re-arms them.
    bool rejectedLoginHandled_ = false;
    bool droppedLoginHandled_ = false;
    std::shared_ptr<UITabBarController> appTabController_;
    std::shared_ptr<UIViewController> appStartController_;
    std::shared_ptr<UINavigationController> nvGroup_;
    std::shared_ptr<UINavigationController> nvSys_;
    std::shared_ptr<HVUIContactListViewController> contactListViewController_;
    std::shared_ptr<HVGuideView> guideView_;
    std::shared_ptr<HVWaitingView> hvWaiting_;
    bool awaitingStore_ = false;
    bool hasAddObserver_ = false;
    bool hasInitUI_ = false;
    bool isUpdateAlerted_ = false;
};

}  // namespace quenta

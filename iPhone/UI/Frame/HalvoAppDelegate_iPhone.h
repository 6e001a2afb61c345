#pragma once

#include <memory>
#include <string>

#include "iPhone/UI/Frame/HalvoAppDelegate.h"

namespace quenta {

class HVUIContactListViewController;
class HVWaitingView;
class HVGuideView;
class UINavigationController;
class UITabBarController;
class UIViewController;

// The working application delegate: launches the system, switches the window between a start
// window (one screen in a navigation controller of its own) and the four-tab main window, keeps
// the unread badge and the first-import wait view, and answers the life cycle, update notices,
// sign-in reactions and URLs handed over by other applications. Main thread only.
class HalvoAppDelegate_iPhone : public HalvoAppDelegate, public std::enable_shared_from_this<HalvoAppDelegate_iPhone> {
public:
    HalvoAppDelegate_iPhone();
    ~HalvoAppDelegate_iPhone() override;

    // The shared application's delegate; every screen reaches the delegate this way.
    static std::shared_ptr<HalvoAppDelegate_iPhone> sharedAppDelegate();

    // Window switching.
    void showWindow(std::shared_ptr<UIViewController> controller) override;
    void showMainWindow() override;
    void showGetCheckCodeWidow() override;
    void showLoginWindow(const std::string& mobile) override;
    void showRegisterWindow(const std::string& mobile) override;
    void showUserAgreementWidow() override;

    // Tabs of the main window.
    void selectMessageTab();
    void selectContactListTab();
    void selectSysMessageTab();
    const std::shared_ptr<UITabBarController>& appTabController() const { return appTabController_; }
    const std::shared_ptr<UIViewController>& appStartController() const { return appStartController_; }
    const std::shared_ptr<UINavigationController>& nvGroup() const { return nvGroup_; }
    const std::shared_ptr<UINavigationController>& nvSys() const { return nvSys_; }
    const std::shared_ptr<HVGuideView>& guideView() const { return guideView_; }

    void updateBadge(int unused);
    void showWaitView(bool show);
    // The update notice (also asked for by the more tab's version check).
    void showUpdateAlert();
    // The user's documents folder.
    static std::string applicationDocumentsDirectory();

    // Life cycle.
    bool didFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) override;
    void applicationDidEnterBackground(UIApplication& application) override;
    void applicationWillEnterForeground(UIApplication& application) override;
    void applicationDidBecomeActive(UIApplication& application) override;
    void applicationWillTerminate(UIApplication& application) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application, const Bytes& token) override;
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    // A URL handed over by another application: a payment callback or a document to import.
    bool handleOpenURL(UIApplication& application, const std::string& url) override;

private:
    std::shared_ptr<UITabBarController> appTabController_;
    std::shared_ptr<UIViewController> appStartController_;
    std::shared_ptr<UINavigationController> nvGroup_;
    std::shared_ptr<UINavigationController> nvSys_;
    std::shared_ptr<HVUIContactListViewController> contactListViewController_;
    std::shared_ptr<HVGuideView> guideView_;
    std::shared_ptr<HVWaitingView> hvWaiting_;
    bool hasAddObserver_ = false;
    bool hasInitUI_ = false;
    bool isUpdateAlerted_ = false;
};

}  // namespace quenta

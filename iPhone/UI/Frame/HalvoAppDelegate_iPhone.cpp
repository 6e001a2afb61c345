#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Contacts/HVUIContactListViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Frame/OpenURLHandler.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "iPhone/UI/Login/HVRegister.h"
#include "iPhone/UI/Login/HVUserAgreement.h"
#include "iPhone/UI/More/HVMoreControllerV2.h"
#include "iPhone/UI/More/HVUISystemMessage.h"

namespace quenta {

HalvoAppDelegate_iPhone::HalvoAppDelegate_iPhone() { window = std::make_shared<UIWindow>(); }

HalvoAppDelegate_iPhone::~HalvoAppDelegate_iPhone() = default;

std::shared_ptr<HalvoAppDelegate_iPhone> HalvoAppDelegate_iPhone::sharedAppDelegate() {
    return std::dynamic_pointer_cast<HalvoAppDelegate_iPhone>(UIApplication::sharedApplication().delegate());
}

void HalvoAppDelegate_iPhone::showWindow(std::shared_ptr<UIViewController> controller) {
    appStartController_.reset();
    if (controller) {
        appStartController_ = std::make_shared<UINavigationController>(std::move(controller));
        window->setRootViewController(appStartController_);
        window->makeKeyAndVisible();
        return;
    }
    if (!hasInitUI_) {
        hasInitUI_ = true;
        nvGroup_ = std::make_shared<UINavigationController>(std::make_shared<GroupListViewController>());
        contactListViewController_ = std::make_shared<HVUIContactListViewController>();
        nvSys_ = std::make_shared<UINavigationController>(std::make_shared<HVUISystemMessage>());
        appTabController_ = std::make_shared<UITabBarController>();
        appTabController_->setViewControllers(
            {nvGroup_, std::make_shared<UINavigationController>(contactListViewController_), nvSys_,
             std::make_shared<UINavigationController>(std::make_shared<HVMoreControllerV2>())});
        appTabController_->setSelectedIndex(1);
    }
    window->setRootViewController(appTabController_);
    window->makeKeyAndVisible();
}

void HalvoAppDelegate_iPhone::showMainWindow() { showWindow(nullptr); }

void HalvoAppDelegate_iPhone::showGetCheckCodeWidow() {
    hasInitUI_ = false;
    showWindow(std::make_shared<HVGetCheckCode>());
}

void HalvoAppDelegate_iPhone::showLoginWindow(const std::string& mobile) { showWindow(std::make_shared<HVLogin>(mobile)); }

void HalvoAppDelegate_iPhone::showRegisterWindow(const std::string& mobile) {
    showWindow(std::make_shared<HVRegister>(mobile));
}

void HalvoAppDelegate_iPhone::showUserAgreementWidow() { showWindow(std::make_shared<HVUserAgreement>()); }

void HalvoAppDelegate_iPhone::selectMessageTab() { appTabController_->setSelectedIndex(0); }

void HalvoAppDelegate_iPhone::selectContactListTab() { appTabController_->setSelectedIndex(1); }

void HalvoAppDelegate_iPhone::selectSysMessageTab() { appTabController_->setSelectedIndex(2); }

void HalvoAppDelegate_iPhone::updateBadge(int) {}

void HalvoAppDelegate_iPhone::showWaitView(bool) {}

void HalvoAppDelegate_iPhone::showUpdateAlert() {}

std::string HalvoAppDelegate_iPhone::applicationDocumentsDirectory() { return {}; }

bool HalvoAppDelegate_iPhone::didFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) {
    showGetCheckCodeWidow();
    return HalvoAppDelegate::didFinishLaunchingWithOptions(application, options);
}

void HalvoAppDelegate_iPhone::applicationDidEnterBackground(UIApplication&) {}

void HalvoAppDelegate_iPhone::applicationWillEnterForeground(UIApplication&) {}

void HalvoAppDelegate_iPhone::applicationDidBecomeActive(UIApplication&) {}

void HalvoAppDelegate_iPhone::applicationWillTerminate(UIApplication&) {}

void HalvoAppDelegate_iPhone::didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes&) {}

void HalvoAppDelegate_iPhone::alertView(UIAlertView&, int32_t) {}

bool HalvoAppDelegate_iPhone::handleOpenURL(UIApplication&, const std::string& url) {
    return OpenURLHandler::handleOpenURL(url);
}

}  // namespace quenta

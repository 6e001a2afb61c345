#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

#include <utility>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSysMessageDataManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/CustomUIkit/RQFaceData.h"
#include "iPhone/UI/Contacts/HVUIContactListViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Frame/ApplicationServices.h"
#include "iPhone/UI/Frame/BarBackgrounds.h"
#include "iPhone/UI/Frame/CustomTabBarItem.h"
#include "iPhone/UI/Frame/HVGuideView.h"
#include "iPhone/UI/Frame/HVNewcomerGuide.h"
#include "iPhone/UI/Frame/OpenURLHandler.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Frame/PZAppStart.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "iPhone/UI/Login/HVRegister.h"
#include "iPhone/UI/Login/HVUserAgreement.h"
#include "iPhone/UI/More/HVMoreControllerV2.h"
#include "iPhone/UI/More/HVUISystemMessage.h"

namespace quenta {

namespace {

constexpr unsigned kRemoteNotificationTypes = 7;  // badge, sound and alert
constexpr double kAppWaitPanelSide = 120;
constexpr Rect kBlackStripFrame{{0, -100}, {320, 120}};
constexpr size_t kContactsTab = 1;
constexpr int64_t kBadgeOverflow = 100;

struct TabLook {
    const char* title;
    const char* normalImage;
    const char* highlightedImage;
};
constexpr TabLook kTabs[] = {
    {"Quenta", "qnTabQN.png", "qnTabQN_hold.png"},
    {"部门", "qnTabAdd.png", "qnTabAdd_hold.png"},
    {"个人中心", "qnTabCore.png", "qnTabCore_hold.png"},
    {"更多", "qnTabMore.png", "qnTabMore_hold.png"},
};

std::shared_ptr<UINavigationController> startWindowNavigation(std::shared_ptr<UIViewController> controller) {
    auto navigation = std::make_shared<UINavigationController>(std::move(controller));
    UINavigationBarCustom::setBackgroundImage(*navigation->navigationBar(), UIImage::imageNamed("qnTop_Bg"));
    return navigation;
}

}  // namespace

HalvoAppDelegate_iPhone::HalvoAppDelegate_iPhone() {
    window = std::make_shared<UIWindow>();
    guideView_ = std::make_shared<HVGuideView>(UIScreen::mainScreen().bounds());
}

HalvoAppDelegate_iPhone::~HalvoAppDelegate_iPhone() {
    HVNotificationCenter::removeObserver(this);
    if (hvWaiting_) hvWaiting_->stop();
}

void HalvoAppDelegate_iPhone::showGuidePicture(const std::string& imageName) {
    guideView_->setImage(UIImage::imageNamed(imageName));
    if (guideView_->superview() != window) window->addSubview(guideView_);
    window->bringSubviewToFront(guideView_);
    guideView_->show();
}

std::shared_ptr<HalvoAppDelegate_iPhone> HalvoAppDelegate_iPhone::sharedAppDelegate() {
    return std::dynamic_pointer_cast<HalvoAppDelegate_iPhone>(current());
}

bool HalvoAppDelegate_iPhone::didFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) {
    ApplicationServices::install();
    // Before anything opens a store: a damaged one is set aside as it opens.
    HVNotificationCenter::addObserver(
        this, [](const Notification& notification) { storeAlert(notification); }, HVDbHelper::kStoreSetAside);
    for (const char* name : {HVDbHelper::kStoreNotOpened, HVDbHelper::kStoreRefusedWrite}) {
        HVNotificationCenter::addObserver(this, [](const Notification& notification) { storeAlert(notification); }, name);
    }
    RetiredClient::setForcedUpgradeAlert(weak_from_this());
    application.setStatusBarStyle(UIApplication::StatusBarStyle::blackOpaque);
    application.setStatusBarHidden(false);
    application.registerForRemoteNotificationTypes(kRemoteNotificationTypes);
    HVServiceInit::getInstance()->beforeLogin();
    UserDefaults::standard().setBool(HVSettings::kPushNotificationEnable,
                                     application.registeredRemoteNotificationTypes() != 0);

    HVNotificationCenter::addObserver(
        this, [this](const Notification&) { updateBadge(0); }, HVMessageGroupBuzManager::kMsgGroupMessageCountChanged);
    HVNotificationCenter::addObserver(
        this, [this](const Notification&) { showWaitView(false); }, HVOrganizationStartup::kHomeBranchDownloaded);
    HVNotificationCenter::addObserver(this, [this](const Notification&) { syncBeginResp(); }, HVServiceInit::kSyncBegin);

    const auto settings = HVSettings::getInstance();
    if (settings->needShowNewcomerGuide()) {
        showNewcomerGuide();
    } else if (settings->canAutoLogin()) {
        PZAppStart::show();
        showMainWindow();
        // After the main window is in place, so the curl uncovers it.
        RunLoop::main().post([] { PZAppStart::hide(); });
    } else {
        showGetCheckCodeWidow();
    }
    return HalvoAppDelegate::didFinishLaunchingWithOptions(application, options);
}

void HalvoAppDelegate_iPhone::showWindow(std::shared_ptr<UIViewController> controller) {
    if (!controller && !HVDatabaseManager::isOpen()) return showMainWindowOnceTheStoreOpens();
    stopAwaitingStore();  // a start window asked for meanwhile stays
    if (appStartController_) {
        if (appStartController_->isViewLoaded()) appStartController_->view()->removeFromSuperview();
        appStartController_.reset();
    }
    const bool isGuide = std::dynamic_pointer_cast<HVNewcomerGuide>(controller) != nullptr;
    if (controller) {
        appStartController_ = startWindowNavigation(std::move(controller));
        window->setRootViewController(appStartController_);
        window->makeKeyAndVisible();
    } else {
        addObservers();
        if (!hasInitUI_) {
            hasInitUI_ = true;
            initUI();
        }
        window->setRootViewController(appTabController_);
        window->makeKeyAndVisible();
        updateBadge(3);
        HVServiceInit::getInstance()->setCanSync(true);
    }
    if (!isGuide) showBlackStrip();
    // The first import's wait stays over whatever window comes.
    if (hvWaiting_) window->bringSubviewToFront(hvWaiting_);
}

void HalvoAppDelegate_iPhone::showMainWindowOnceTheStoreOpens() {
    showWaitView(true);
    if (!std::exchange(awaitingStore_, true)) {
        HVNotificationCenter::addObserver(
                this, [this](const Notification&) { showMainWindow(); }, HVDatabaseManager::kOpened);
    }
    HVDatabaseManager::openOffTheMainThread();
}

void HalvoAppDelegate_iPhone::stopAwaitingStore() {
    if (!std::exchange(awaitingStore_, false)) return;
    HVNotificationCenter::removeObserver(this, HVDatabaseManager::kOpened);
    showWaitView(false);
}

void HalvoAppDelegate_iPhone::showBlackStrip() {
    // One strip, kept in front, covers the window above the content up to the status bar's end.
    if (!blackStrip_) {
        blackStrip_ = std::make_shared<UIView>(kBlackStripFrame);
        blackStrip_->setBackgroundColor(UIColor::rgba(0, 0, 0));
    }
    blackStrip_->removeFromSuperview();
    window->addSubview(blackStrip_);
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

void HalvoAppDelegate_iPhone::showNewcomerGuide() { showWindow(std::make_shared<HVNewcomerGuide>()); }

void HalvoAppDelegate_iPhone::addObservers() {
    if (hasAddObserver_) return;
    hasAddObserver_ = true;
    HVNotificationCenter::addObserver(this, [this](const Notification&) { newVersionResp(); },
                                      SessionManager::kVersionUpdateAnnouncement);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { loginResponse(notification); }, SessionManager::kLoginAnnouncement);
    HVNotificationCenter::addObserver(this, [this](const Notification&) { updateBadge(0); },
                                      MessageDispatcher::kSystemMessageRefresh);
}

void HalvoAppDelegate_iPhone::removeObservers() {
    HVNotificationCenter::removeObserver(this, SessionManager::kVersionUpdateAnnouncement);
    HVNotificationCenter::removeObserver(this, SessionManager::kLoginAnnouncement);
    HVNotificationCenter::removeObserver(this, MessageDispatcher::kSystemMessageRefresh);
    hasAddObserver_ = false;
}

void HalvoAppDelegate_iPhone::initUI() {
    contactListViewController_ = std::make_shared<HVUIContactListViewController>();
    auto personalCentre = std::make_shared<UINavigationController>(std::make_shared<HVUISystemMessage>());
    auto contacts = std::make_shared<UINavigationController>(contactListViewController_);
    auto more = std::make_shared<UINavigationController>(std::make_shared<HVMoreControllerV2>());
    isUpdateAlerted_ = false;
    if (nvGroup_) nvGroup_->setDelegate(nullptr);
    nvGroup_ = std::make_shared<UINavigationController>(std::make_shared<GroupListViewController>());

    const std::shared_ptr<UINavigationController> tabs[] = {nvGroup_, contacts, personalCentre, more};
    for (size_t index = 0; index < std::size(tabs); ++index) {
        const TabLook& look = kTabs[index];
        tabs[index]->setTabBarItem(std::make_shared<CustomTabBarItem>(look.title, UIImage::imageNamed(look.normalImage),
                                                                      UIImage::imageNamed(look.highlightedImage),
                                                                      static_cast<int>(index)));
        tabs[index]->navigationBar()->setTintColor(Palette::kNavigationBar);
        UINavigationBarCustom::setBackgroundImage(*tabs[index]->navigationBar(), UIImage::imageNamed("qnTop_Bg"));
    }

    if (appTabController_) appTabController_->setDelegate(nullptr);
    appTabController_ = std::make_shared<UITabBarController>();
    if (!tabBarDelegate_) {
        tabBarDelegate_ = std::make_shared<UITabBarControllerDelegate>();
        tabBarDelegate_->didSelectViewController = [this](UITabBarController& controller, UIViewController& chosen) {
            const auto& list = controller.viewControllers();
            if (list.size() > kContactsTab && list[kContactsTab].get() == &chosen && contactListViewController_) {
                contactListViewController_->onControllerShow(true);
            }
        };
    }
    appTabController_->setViewControllers({tabs[0], tabs[1], tabs[2], tabs[3]});
    appTabController_->setDelegate(tabBarDelegate_);
    appTabController_->setSelectedIndex(kContactsTab);
    UITabBarCustom::setTabBarBackground(*appTabController_->tabBar(), UIImage::imageNamed("qnBottomTab_Bg.png"));
    nvSys_ = personalCentre;
    SessionManager::getInstance()->queryUpdatePackageInfo();
    // The face pictures are read once, off the main thread, before a conversation needs them.
    Dispatch::globalQueue().async([] { RQFaceData::getInstance()->initCache(); });
}

// Before the first main window there are no tabs to select.
void HalvoAppDelegate_iPhone::selectMessageTab() {
    if (appTabController_) appTabController_->setSelectedIndex(0);
}

void HalvoAppDelegate_iPhone::selectContactListTab() {
    if (appTabController_) appTabController_->setSelectedIndex(1);
}

void HalvoAppDelegate_iPhone::selectSysMessageTab() {
    if (appTabController_) appTabController_->setSelectedIndex(2);
}

void HalvoAppDelegate_iPhone::updateBadge(int) {
    const int64_t count = HVSysMessageDataManager().getUnReadCount() + HVUserMessageBuzManager().getUnreadTotolCount();
    if (nvGroup_) {
        std::optional<std::string> badge;
        if (count >= kBadgeOverflow) {
            badge = "...";
        } else if (count >= 1) {
            badge = std::to_string(count);
        }
        nvGroup_->tabBarItem()->setBadgeValue(badge);
    }
    UIApplication::sharedApplication().setApplicationIconBadgeNumber(count);
}

void HalvoAppDelegate_iPhone::showWaitView(bool show) {
    if (show) {
        if (!hvWaiting_) {
            const Rect frame = UIApplication::sharedApplication().applicationFrame();
            hvWaiting_ = std::make_shared<HVWaitingView>(Rect{
                {frame.size.width / 2 - kAppWaitPanelSide / 2, frame.size.height / 2 - kAppWaitPanelSide / 2},
                {kAppWaitPanelSide, kAppWaitPanelSide}});
            hvWaiting_->setMessageText("\n数据加载中...");
            window->addSubview(hvWaiting_);
        }
        hvWaiting_->start();
    } else if (hvWaiting_) {
        hvWaiting_->stop();
        hvWaiting_->removeFromSuperview();
        hvWaiting_.reset();
    }
}

void HalvoAppDelegate_iPhone::syncBeginResp() {
    if (HVSettings::getInstance()->getPrivateSettings(HVOrganizationStartup::kFirstImportKey) != "1") showWaitView(true);
}

void HalvoAppDelegate_iPhone::storeAlert(const Notification& notification) {
    const auto text = [&](const char* key) {
        const auto found = notification.userInfo().find(key);
        const auto* value = found == notification.userInfo().end() ? nullptr : std::any_cast<std::string>(&found->second);
        return value ? *value : std::string();
    };
    const std::string file = text(HVDbHelper::kFileKey);
    const std::string& name = notification.name();
    const char* title = kStoreNotOpenedTitle;
    std::string message = file + " 无法打开：" + text(HVDbHelper::kReasonKey);
    if (name == HVDbHelper::kStoreSetAside) {
        title = kStoreSetAsideTitle;
        message = file + " 已损坏，已另存为 " + text(HVDbHelper::kKeptAsKey) + "，数据将从服务器重新同步。";
    } else if (name == HVDbHelper::kStoreRefusedWrite) {
        title = kStoreRefusedWriteTitle;
        message = file + " 无法写入：" + text(HVDbHelper::kReasonKey);
    }
    auto alert = std::make_shared<UIAlertView>(title, message, std::weak_ptr<UIAlertViewDelegate>(), "确定",
                                               std::vector<std::string>{});
    alert->show();
}

std::string HalvoAppDelegate_iPhone::applicationDocumentsDirectory() { return DataLocations::documents().string(); }

void HalvoAppDelegate_iPhone::didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& token) {
    HVSettings::getInstance()->setDeviceToken(token);
}

void HalvoAppDelegate_iPhone::later(std::function<void(HalvoAppDelegate_iPhone&)> block) {
    std::weak_ptr<HalvoAppDelegate_iPhone> weakSelf = weak_from_this();
    RunLoop::main().post([weakSelf, block = std::move(block)] {
        if (auto self = weakSelf.lock()) block(*self);
    });
}

bool HalvoAppDelegate_iPhone::handleOpenURL(UIApplication&, const std::string& url) {
    return OpenURLHandler::handleOpenURL(url);
}

}  // namespace quenta

// The application delegate's answers to the life cycle, to new client versions and to sign-in
// results that reject the stored login.
#include "Core/Utils/Outcome.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

#include "Core/Business/HVServiceInit.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"

namespace quenta {

namespace {

constexpr const char* kTerminationMessage = "应用程序已经发布新版本，现有版本将无法使用，请下载最新版本的应用程序。";
constexpr int64_t kRejectedLoginCode = 2;
constexpr int64_t kDroppedLoginCode = -2;

// The update notice carries the minimum version it was shown for.
class UpdateAlertView : public UIAlertView {
public:
    UpdateAlertView(std::string versionMin, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate)
        : UIAlertView(HalvoAppDelegate_iPhone::kUpdateAlertTitle, std::move(message), std::move(delegate), "取消",
                      {"升级"}),
          versionMin_(std::move(versionMin)) {}
    const std::string& versionMin() const { return versionMin_; }

private:
    std::string versionMin_;
};

}  // namespace

void HalvoAppDelegate_iPhone::applicationDidEnterBackground(UIApplication& application) {
    application.setApplicationIconBadgeNumber(0);
    inActiveApp();
}

void HalvoAppDelegate_iPhone::inActiveApp() {
    HVServiceInit::getInstance()->inActiveApp();
    if (backgroudCount >= kBackgroundEntriesSurvived) {
        UIApplication::sharedApplication().exitProcess(0);
        return;
    }
    ++backgroudCount;
}

void HalvoAppDelegate_iPhone::applicationWillEnterForeground(UIApplication&) {
    const auto settings = HVSettings::getInstance();
    settings->synchronizeSettings();
    settings->loadPrivateSettings();
}

void HalvoAppDelegate_iPhone::applicationDidBecomeActive(UIApplication&) { HVServiceInit::getInstance()->activeApp(); }

// Every change of the user defaults is on disk already.
void HalvoAppDelegate_iPhone::applicationWillTerminate(UIApplication&) {}

void HalvoAppDelegate_iPhone::termitApp() {
    auto alert = std::make_shared<UIAlertView>("", kTerminationMessage, weak_from_this(), std::nullopt,
                                               std::vector<std::string>{"确定"});
    alert->setTag(kTerminationAlertTag);
    alert->show();
}

void HalvoAppDelegate_iPhone::newVersionResp() {
    const auto settings = HVSettings::getInstance();
    if (!settings->needUpdate() || isUpdateAlerted_) return;
    const auto& defaults = UserDefaults::standard();
    if (defaults.contains(HVSettings::kUpdateVersion) &&
        defaults.getString(HVSettings::kUpdateVersion) == settings->versionMin()) {
        return;
    }
    isUpdateAlerted_ = true;
    later([](HalvoAppDelegate_iPhone& self) { self.showUpdateAlert(); });
}

void HalvoAppDelegate_iPhone::showUpdateAlert() {
    const auto settings = HVSettings::getInstance();
    auto alert = std::make_shared<UpdateAlertView>(settings->versionMin(), settings->packageDesc(), weak_from_this());
    alert->setTag(kUpdateAlertTag);
    alert->show();
}

void HalvoAppDelegate_iPhone::willPresentAlertView(UIAlertView& alertView) {
    if (!dynamic_cast<UpdateAlertView*>(&alertView)) return;
    // The message ends in blank lines that leave room for the box at its foot.
    const Rect message = alertView.messageFrame();
    const double height = message.size.height;
    auto box = std::make_shared<UIButton>(Rect{{message.minX() + 20, message.minY() + height - 30}, {32, 32}});
    box->setImage(UIImage::imageNamed("multi_selected_default"), UIControl::normal);
    box->setImage(UIImage::imageNamed("multi_selected_total"), UIControl::selected);
    box->setTag(kNoShowButtonTag);
    box->setSelected(false);
    std::weak_ptr<HalvoAppDelegate_iPhone> weakSelf = weak_from_this();
    box->addTarget(
        this, [weakSelf](UIControl& sender) {
            if (auto self = weakSelf.lock()) self->btnNoShowClick(static_cast<UIButton&>(sender));
        },
        UIControl::touchUpInside);
    alertView.addSubview(box);

    auto label = std::make_shared<UILabel>(Rect{{message.minX() + 55, message.minY() + height - 25}, {150, 20}});
    label->setText(kNoShowAgainText);
    label->setTextAlignment(UITextAlignment::left);
    label->setTextColor(UIColor::white(1));
    label->setFont(UIFont::boldSystemFontOfSize(16));
    label->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    label->setNumberOfLines(0);
    alertView.addSubview(label);
}

void HalvoAppDelegate_iPhone::btnNoShowClick(UIButton& button) {
    button.setSelected(!button.isSelected());
    UserDefaults::standard().setString(HVSettings::kUpdateVersion,
                                       button.isSelected() ? HVSettings::getInstance()->versionMin() : std::string());
}

void HalvoAppDelegate_iPhone::alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) {
    const auto settings = HVSettings::getInstance();
    switch (alertView.tag()) {
        case kUpdateAlertTag:
            if (clickedButtonAtIndex == alertView.cancelButtonIndex()) {
                if (settings->isForce()) UIApplication::sharedApplication().exitProcess(0);
            } else if (const std::string url = settings->updatePackageUrl(); !url.empty()) {
                UIApplication::sharedApplication().openURL(url);
            }
            break;
        case kTerminationAlertTag:
            HalvoAppDelegate::alertView(alertView, clickedButtonAtIndex);
            break;
        default:
            break;
    }
}

void HalvoAppDelegate_iPhone::loginResponse(const Notification& notification) {
    // An announcement without a readable code rejects nothing.
    const Outcome outcome = Outcome::from(notification).value_or(Outcome{});
    const int64_t code = outcome.code;
    if (code != kRejectedLoginCode) rejectedLoginHandled_ = false;
    if (code != kDroppedLoginCode) droppedLoginHandled_ = false;
    if (code == kRejectedLoginCode && !rejectedLoginHandled_) {
        rejectedLoginHandled_ = true;
        removeObservers();
        later([desc = outcome.text()](HalvoAppDelegate_iPhone& self) {
            if (self.appStartController_) return;
            ModalAlert::say(desc);
            auto checkCode = std::make_shared<HVGetCheckCode>();
            checkCode->setMobile(HVSettings::getInstance()->loginMobileNumber());
            self.showWindow(checkCode);
        });
    } else if (code == kDroppedLoginCode && !droppedLoginHandled_) {
        droppedLoginHandled_ = true;
        removeObservers();
        later([](HalvoAppDelegate_iPhone& self) {
            if (!self.appStartController_) self.showGetCheckCodeWidow();
        });
    }
}

}  // namespace quenta

/*
 * Registers one mobile number from an SMS check code and a password typed twice. Two notifications
 * observed from construction on drive it: one brings the expected code, kept in checkCode_, the
 * other the answer to the registration. The bar button's action compares the codes, applies the
 * password rule, stores the login and sends the registration; a successful answer then leads to
 * the main window. The observers hold a plain pointer to the screen, so the destructor has to
 * remove them.
 */
#include "iPhone/UI/CustomUIkit/FormReturnKey.h"
#include "iPhone/UI/Login/HVRegister.h"

#include "Core/Business/UserManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/Login/PasswordRule.h"
#include "iPhone/UI/Shared/LoginViews.h"
#include "iPhone/UI/Shared/NotificationFields.h"

namespace quenta {

HVRegister::HVRegister(const std::string& bellCode) : bellCode_(bellCode) {
    setTitle("签注");
    navigationItem().setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [this] { toRegisterByCheckCode(); }));
    // From creation on, so a check code answered before the view is built is not lost.
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { getCheckCodeResp(notification); }, UserManager::kCheckCodeUpdate);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { registerResponse(notification); }, UserManager::kRegister);
}

HVRegister::~HVRegister() { HVNotificationCenter::removeObserver(this); }

void HVRegister::viewDidLoad() {
    UIView& root = *view();
    LoginViews::addBackground(root);
    InfoText_ = LoginViews::addSentCodeNotice(root, bellCode_);
    LoginViews::addFieldPanel(root, 20, 40, 90);
    // The separators fall between the three rows: labels at 51, 87 and 121, lines at 80 and 115.
    for (const double y : {80.0, 115.0}) LoginViews::addImage(root, Rect{20, y, 280, 1}, "line.png");
    using Keyboard = UITextField::KeyboardType;
    checkCodeField_ = LoginViews::addLabeledField(root, Point{39, 51}, "验 证  码：", Rect{118, 55, 150, 31}, 12,
                                                  "请输入验证码", Keyboard::numberPad, false);
    passwordInput_ = LoginViews::addLabeledField(root, Point{39, 87}, "设置密码：", Rect{118, 91, 150, 31}, 12,
                                                 "设置您的登录密码", Keyboard::standard, true);
    passwordVerification_ = LoginViews::addLabeledField(root, Point{39, 121}, "确认密码：", Rect{118, 125, 150, 31}, 12,
                                                        "重复一遍登录密码", Keyboard::standard, true);
    // The bar button exists since the constructor; the fields have to be created before they are
    // handed over here.
    returnKey_ = FormReturnKey::pressing(*this, navigationItem().rightBarButtonItem());
    returnKey_->serve({checkCodeField_, passwordInput_, passwordVerification_});
    checkCodeField_->becomeFirstResponder();
}

void HVRegister::viewDidUnload() {
    InfoText_.reset();
    checkCodeField_.reset();
    passwordInput_.reset();
    passwordVerification_.reset();
    bellCode_.clear();
}

void HVRegister::getCheckCodeResp(const Notification& notification) {
    // An answer for another number is dropped, and so is one without a mobile, since an empty
    // optional never equals a string.
    if (notificationField<std::string>(notification, "mobile") != bellCode_) return;
    if (const auto outcome = Outcome::from(notification); !outcome || !outcome->succeeded()) {
        // A notification without an outcome has no text to quote, so the alert then gets an empty
        // message.
        return ModalAlert::say(outcome ? outcome->text() : std::string());
    }
    const auto resultCode = notificationField<std::string>(notification, "resultCode");
    if (resultCode && !resultCode->empty()) navigationItem().rightBarButtonItem()->setEnabled(true);
    checkCode_ = resultCode;
}

void HVRegister::toRegisterByCheckCode() {
    // Until an answer has stored a code, a press ends here whatever was typed.
    if (!checkCode_ || checkCodeField_->text() != *checkCode_) return ModalAlert::say("验证码不正确");
    const std::string password = passwordInput_->text();
    if (const auto refusal = PasswordRule::checkNewPassword(password, passwordVerification_->text())) {
        return ModalAlert::say(*refusal);
    }
    // Comes after the local tests and before anything is stored, so a refused or offline attempt
    // leaves no login behind.
    if (!Utils::connectedToNetwork()) return ModalAlert::say("手机没有网络，请打开网络！");
    HVSettings::getInstance()->loginWithName(bellCode_, password);
    UserManager::getInstance().registerUserWithName("", bellCode_, password, checkCodeField_->text());
    // Off while the registration is unanswered; registerResponse, or a further check code, turns
    // it on again.
    navigationItem().rightBarButtonItem()->setEnabled(false);
}

void HVRegister::registerResponse(const Notification& notification) {
    // Showing the main window lets the start window, and this screen with it, go.
    const auto keepAlive = shared_from_this();
    // Done before the outcome is looked at, so a failed registration can be tried again from the
    // same fields.
    navigationItem().rightBarButtonItem()->setEnabled(true);
    if (const auto outcome = Outcome::from(notification); !outcome || !outcome->succeeded()) {
        return ModalAlert::say(kRegisterFailedText);
    }
    if (const auto app = HalvoAppDelegate::current()) app->showMainWindow();
}

}  // namespace quenta

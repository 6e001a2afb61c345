/*
 * Signs in a given mobile number with the typed password, or leads on to the password reset.
 * `loginButtonPressed` checks the password, stores the login and starts the session; the answer
 * arrives as a login announcement in `loginResponse`, which shows the main window or the failure.
 * The spinner is also the record that a sign-in from this screen is under way, so its starts and
 * stops matter beyond the display. Announcements are heard only between `viewWillAppear` and
 * `viewDidDisappear`.
 */
#include "iPhone/UI/CustomUIkit/FormReturnKey.h"
#include "iPhone/UI/Login/HVLogin.h"

#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/Login/HVResetPassword.h"
#include "iPhone/UI/Login/PasswordRule.h"
#include "iPhone/UI/Shared/LoginViews.h"
#include "iPhone/UI/Shared/NotificationFields.h"

namespace quenta {

HVLogin::HVLogin(const std::string& mobile) : mobile_(mobile) { setTitle("登录"); }

// Covers a screen destroyed without having disappeared; the callback holds a plain `this` and must
// not outlive it.
HVLogin::~HVLogin() { HVNotificationCenter::removeObserver(this); }

// Before the view is built only `mobile_` changes, and `viewDidLoad` makes the label from it.
void HVLogin::setMobile(const std::string& mobile) {
    mobile_ = mobile;
    if (phoneNumber_) phoneNumber_->setText(mobile);
}

void HVLogin::viewDidLoad() {
    UIView& root = *view();
    LoginViews::addBackground(root);
    LoginViews::addFieldPanel(root, 20, 15, 70);
    LoginViews::addImage(root, Rect{20, 60, 280, 1}, "line.png");
    LoginViews::addLabel(root, Rect{40, 30, 85, 15}, "手机号码：", 15);
    // A label and not a field, so the number cannot be edited here; `loginButtonPressed` reads it
    // back from this label.
    phoneNumber_ = LoginViews::addLabel(root, Rect{125, 30, 160, 15}, mobile_, 15);
    LoginViews::addLabel(root, Rect{40, 75, 85, 15}, "密       码：", 15);
    passwordInput_ = LoginViews::addField(root, Rect{125, 72, 160, 21}, 15, "请输入密码",
                                          UITextField::KeyboardType::standard, true);

    loginButton_ = LoginViews::addWideButton(root, Rect{20, 115, 280, 42}, "登 录");
    loginButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    loginButton_->setTitleColor(UIColor::rgba(1, 1, 1), UIControl::normal);
    loginButton_->titleLabel()->setShadowColor(UIColor::rgba(0, 0, 0));
    loginButton_->addTarget(this, [this](UIControl&) { loginButtonPressed(); }, UIControl::touchUpInside);
    // Must follow the creation of the button, which it is given to press.
    returnKey_ = FormReturnKey::pressing(*this, loginButton_);
    returnKey_->serve({passwordInput_});

    indicatorView_ = std::make_shared<UIActivityIndicatorView>();
    // Lies inside the sign-in button, which spans 20 to 300 across and 115 to 157 down. It is
    // added after the button and so is drawn on top of it.
    indicatorView_->setFrame(Rect{95, 125, 20, 20});
    root.addSubview(indicatorView_);

    forgetButton_ = std::make_shared<UIButton>(Rect{220, 164, 82, 21});
    forgetButton_->setTitle("忘记密码?", UIControl::normal);
    forgetButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    const UIColor link = UIColor::rgba(40 / 255.0, 139 / 255.0, 187 / 255.0);
    forgetButton_->setTitleColor(link, UIControl::normal);
    // The same colour as the normal state, so the title does not change while pressed.
    forgetButton_->setTitleColor(link, UIControl::highlighted);
    forgetButton_->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    forgetButton_->addTarget(this, [this](UIControl&) { forgetPassword(); }, UIControl::touchUpInside);
    root.addSubview(forgetButton_);

    passwordInput_->becomeFirstResponder();
}

// Pairs with `viewDidDisappear`: while another screen covers this one, sign-in announcements do
// not reach it. The view must be built by now, as the controls are used without a check.
void HVLogin::viewWillAppear(bool) {
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { loginResponse(notification); },
        SessionManager::kLoginAnnouncement);
    setControlsEnabled(true);
}

void HVLogin::viewDidDisappear(bool) { HVNotificationCenter::removeObserver(this); }

void HVLogin::viewDidUnload() {
    phoneNumber_.reset();
    passwordInput_.reset();
    loginButton_.reset();
    forgetButton_.reset();
    indicatorView_.reset();
    mobile_.clear();
}

// Switches all three controls together, so none can start something else during a sign-in.
void HVLogin::setControlsEnabled(bool enabled) {
    loginButton_->setEnabled(enabled);
    passwordInput_->setEnabled(enabled);
    // The reset screen is not opened while a sign-in runs: its success would replace both screens.
    forgetButton_->setEnabled(enabled);
}

void HVLogin::loginButtonPressed() {
    // A refused password keeps the field focused, so the person types again once the alert closes.
    const std::string password = passwordInput_->text();
    if (const auto refusal = PasswordRule::check(password)) return ModalAlert::say(*refusal);
    if (!Utils::connectedToNetwork()) return ModalAlert::say("手机没有网络，请打开网络！");
    passwordInput_->resignFirstResponder();
    // Started before the session work, because `loginResponse` takes an answer as its own only
    // while the spinner turns.
    indicatorView_->startAnimating();
    // The session calls below take no name or password, so the login has to be stored before them.
    HVSettings::getInstance()->loginWithName(phoneNumber_->text(), password);
    // A session already signed in (by a sign-in whose screen was left) signs in afresh with the
    // login just stored, so this sign-in gets its answer.
    const auto session = SessionMaintainer::getInstance();
    if (session->isOnline()) {
        session->reconnectAndLogin();
    } else {
        session->connectAndLogin();
    }
    setControlsEnabled(false);
}

void HVLogin::loginResponse(const Notification& notification) {
    // Showing the main window lets the start window, and this screen with it, go.
    const auto keepAlive = shared_from_this();
    // Read before the spinner stops; afterwards the answer would be false every time. An
    // announcement that this screen did not ask for only enables the controls and shows neither an
    // alert nor the main window.
    const bool ours = indicatorView_->isAnimating();
    indicatorView_->stopAnimating();
    setControlsEnabled(true);
    if (!ours) return;
    // An announcement without an outcome counts as a failure, and its text is then put into the
    // message as empty.
    if (const auto outcome = Outcome::from(notification); !outcome || !outcome->succeeded()) {
        // The password field takes typing again, behind the alert.
        passwordInput_->becomeFirstResponder();
        ModalAlert::say(LoginViews::format(kLoginFailedText, outcome ? outcome->text() : std::string()));
    } else if (const auto app = HalvoAppDelegate::current()) {
        app->showMainWindow();
    }
}

void HVLogin::forgetPassword() {
    // The button is disabled during a sign-in as well; this check also holds for direct calls.
    if (indicatorView_->isAnimating()) return;
    // The question turns the main loop; the screen may be left meanwhile.
    const auto keepAlive = shared_from_this();
    const int32_t answer = ModalAlert::ask(LoginViews::format(kForgetQuestion, mobile_), std::string("取消"), {"确定"});
    // Only answer 1, the confirming button, goes on. `isAppearing` is asked after the question has
    // closed, so no reset screen is pushed from a screen left in the meantime.
    if (answer != 1 || !isAppearing()) return;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(std::make_shared<HVResetPassword>(mobile_), true);
    }
}

}  // namespace quenta

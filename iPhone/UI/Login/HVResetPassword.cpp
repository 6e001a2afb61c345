/*
 * Resets a forgotten password through two requests that report to the same pair of callbacks. Each
 * appearance starts a check code request, whose answer is kept in checkCode_ and turns the confirm
 * button on. Confirming compares the typed code with it, applies the password rule and starts the
 * reset request. When the reset succeeds, the main window is shown first and the session connects
 * and signs in after that.
 */
#include "iPhone/UI/CustomUIkit/FormReturnKey.h"
#include "iPhone/UI/Login/HVResetPassword.h"

#include "Core/Business/Request/HVResetPasswordWithCheckCodeRequest.h"
#include "Core/Business/Request/HVSendSMSCheckCodeRequest.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/Login/PasswordRule.h"
#include "iPhone/UI/Login/RequestDelegates.h"
#include "iPhone/UI/Shared/LoginViews.h"

namespace quenta {

HVResetPassword::HVResetPassword(const std::string& mobile) : mobile_(mobile) {
    setTitle("重置密码");
    auto confirm = std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [this] { resetPassword(); });
    // Stays off until onRequestResponse receives a check code that is not empty.
    confirm->setEnabled(false);
    navigationItem().setRightBarButtonItem(std::move(confirm));
}

HVResetPassword::~HVResetPassword() = default;

void HVResetPassword::viewDidLoad() {
    UIView& root = *view();
    LoginViews::addBackground(root);
    LoginViews::addSentCodeNotice(root, mobile_);
    LoginViews::addFieldPanel(root, 20, 40, 130);
    // Three lines part four rows: 80 lies between the labels at 51 and 87, 115 between 87 and 121,
    // 150 between 121 and 159.
    for (const double y : {80.0, 115.0, 150.0}) LoginViews::addImage(root, Rect{20, y, 280, 1}, "line.png");
    LoginViews::addLabel(root, Rect{39, 51, 85, 21}, "手机号码：", 17);
    // Takes the number as it is now: setMobile changes only the string, so a call after loading
    // leaves this label as it was.
    mobileLbl_ = LoginViews::addLabel(root, Rect{118, 51, 150, 21}, mobile_, 15, false);
    using Keyboard = UITextField::KeyboardType;
    checkCodeField_ = LoginViews::addLabeledField(root, Point{39, 87}, "验 证  码：", Rect{118, 87, 150, 31}, 15,
                                                  "请输入验证码", Keyboard::numberPad, false);
    passwordInput_ = LoginViews::addLabeledField(root, Point{39, 121}, "新的密码：", Rect{118, 121, 150, 31}, 15,
                                                 "请输入新密码", Keyboard::standard, true);
    passwordVerification_ = LoginViews::addLabeledField(root, Point{39, 159}, "确认密码：", Rect{118, 159, 150, 31}, 15,
                                                        "确认新密码", Keyboard::standard, true);
    returnKey_ = FormReturnKey::pressing(*this, navigationItem().rightBarButtonItem());
    returnKey_->serve({checkCodeField_, passwordInput_, passwordVerification_});
    checkCodeField_->becomeFirstResponder();
}

void HVResetPassword::viewDidAppear(bool) {
    // Overwriting the delegate lets go of the one from the previous appearance, so an older code
    // request no longer reports to this screen.
    smsDelegate_ = RequestDelegates::forwardingTo(*this);
    smsrequest_ = std::make_shared<HVSendSMSCheckCodeRequest>(mobile_, smsDelegate_);
    smsrequest_->startAsyn();
}

void HVResetPassword::setConfirmEnabled(bool enabled) { navigationItem().rightBarButtonItem()->setEnabled(enabled); }

void HVResetPassword::resetPassword() {
    const std::string code = checkCodeField_->text();
    if (code.empty()) return ModalAlert::say("请填写验证码");
    // Empty input was turned away above, so a stored code that is empty matches nothing that is
    // typed.
    if (!checkCode_ || code != *checkCode_) return ModalAlert::say("验证码不正确");
    const std::string password = passwordInput_->text();
    if (const auto refusal = PasswordRule::checkNewPassword(password, passwordVerification_->text())) {
        return ModalAlert::say(*refusal);
    }
    if (!Utils::connectedToNetwork()) return ModalAlert::say("手机没有网络，请打开网络！");
    requestDelegate_ = RequestDelegates::forwardingTo(*this);
    request_ = std::make_shared<HVResetPasswordWithCheckCodeRequest>(code, mobile_, password, requestDelegate_);
    request_->startAsyn();
    setConfirmEnabled(false);
}

void HVResetPassword::onRequestResponse(HVRequest& request) {
    // Both requests report here and are told apart by address; whatever is not the current code
    // request is taken for the reset.
    if (&request == smsrequest_.get()) {
        const std::string code = smsrequest_->checkCode();
        if (!code.empty()) setConfirmEnabled(true);
        checkCode_ = code;
        return;
    }
    // Showing the main window lets the start window, and this screen with it, go.
    const auto keepAlive = shared_from_this();
    if (const auto app = HalvoAppDelegate::current()) app->showMainWindow();
    SessionMaintainer::getInstance()->connectAndLogin();
}

void HVResetPassword::onRequestError(HVRequest& request) {
    if (&request == smsrequest_.get()) {
        // The request's state description takes the place of %@ in the message.
        return ModalAlert::say(LoginViews::format(kCheckCodeFailedText, request.stateDesc()));
    }
    ModalAlert::say(LoginViews::format(kResetFailedText, request.stateDesc()));
}

}  // namespace quenta

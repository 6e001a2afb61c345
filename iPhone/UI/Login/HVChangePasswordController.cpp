/*
 * Sends a new password for the signed-in user and reports the result. `changePassword` makes its
 * checks, starts the request and disables the bar button; the answer comes back through the
 * forwarding delegate to `onRequestResponse` or `onRequestError`. An error enables the button
 * again, while success leaves it disabled and the alert's button closes the screen.
 */
#include "iPhone/UI/CustomUIkit/FormReturnKey.h"
#include "iPhone/UI/Login/HVChangePasswordController.h"

#include "Core/Business/Request/HVModifyPasswordRequest.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Login/PasswordRule.h"
#include "iPhone/UI/Login/RequestDelegates.h"
#include "iPhone/UI/Shared/LoginViews.h"

namespace quenta {

HVChangePasswordController::HVChangePasswordController() {
    setTitle("修改密码");
    // Made in the constructor, so the button already exists when `viewDidLoad` ties the Return key
    // to it.
    navigationItem().setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [this] { changePassword(); }));
}

HVChangePasswordController::~HVChangePasswordController() = default;

void HVChangePasswordController::viewDidLoad() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor::rgba(205 / 255.0, 213 / 255.0, 222 / 255.0));
    LoginViews::addBackground(root);
    LoginViews::addLabel(root, Rect{25, 15, 283, 20}, "新密码(密码长度为6-14个字符)", 15, false);
    LoginViews::addImage(root, Rect{20, 45, 282, 85}, "editbox_bg2");
    newPasswordTxtField_ = LoginViews::addField(root, Rect{35, 58, 270, 25}, 14, "请输入新密码",
                                                UITextField::KeyboardType::standard, true);
    confirmPasswordTxtField_ = LoginViews::addField(root, Rect{35, 103, 270, 25}, 14, "请再次输入新密码",
                                                    UITextField::KeyboardType::standard, true);
    returnKey_ = FormReturnKey::pressing(*this, navigationItem().rightBarButtonItem());
    returnKey_->serve({newPasswordTxtField_, confirmPasswordTxtField_});
    newPasswordTxtField_->becomeFirstResponder();
}

void HVChangePasswordController::setConfirmEnabled(bool enabled) {
    navigationItem().rightBarButtonItem()->setEnabled(enabled);
}

// The session state, the password rule and the network are checked in that order. The first
// refusal shows its text and returns before anything is sent, with the fields and the button
// unchanged.
void HVChangePasswordController::changePassword() {
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        return ModalAlert::say("离线不能修改密码,请稍后重试!");
    }
    const std::string password = newPasswordTxtField_->text();
    if (const auto refusal = PasswordRule::checkNewPassword(password, confirmPasswordTxtField_->text())) {
        return ModalAlert::say(*refusal);
    }
    if (!Utils::connectedToNetwork()) return ModalAlert::say("手机没有网络，请打开网络！");
    // The delegate and the request are held in members because the answer comes after this method
    // has returned. A new attempt replaces both.
    requestDelegate_ = RequestDelegates::forwardingTo(*this);
    request_ = std::make_shared<HVModifyPasswordRequest>(password, requestDelegate_);
    request_->startAsyn();
    // Also stops the Return key, which presses the button only while it is enabled.
    setConfirmEnabled(false);
}

void HVChangePasswordController::onRequestResponse(HVRequest&) {
    // `shared_from_this` yields the base type, so the cast is needed to pass this object as an
    // alert delegate. The alert gets it weakly and does not keep the screen alive.
    const auto self = std::dynamic_pointer_cast<HVChangePasswordController>(shared_from_this());
    std::make_shared<UIAlertView>("", "修改密码成功!", std::weak_ptr<UIAlertViewDelegate>(self), "知道了",
                                  std::vector<std::string>{})
        ->show();
}

void HVChangePasswordController::onRequestError(HVRequest& request) {
    // The request's description takes the place of "%@" in the failure text.
    ModalAlert::say(LoginViews::format(kChangeFailedText, request.stateDesc()));
    setConfirmEnabled(true);
}

// The button index is ignored because the alert has a single button.
void HVChangePasswordController::alertView(UIAlertView&, int32_t) {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta

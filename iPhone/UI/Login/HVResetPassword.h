#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class FormReturnKey;
class HVRequest;
struct HVRequestDelegate;
class HVResetPasswordWithCheckCodeRequest;
class HVSendSMSCheckCodeRequest;
class UILabel;
class UITextField;

// The password reset of a user who forgot the password: on every appearance the service sends an
// SMS check code and reports which; the typed code is compared with it, the new password checked by
// the password rule and sent with the code, which the service checks again. On success the main
// window shows and the session signs in with the new password. Main thread only.
class HVResetPassword : public UIViewController {
public:
    static constexpr const char* kCheckCodeFailedText = "获取验证码失败,请返回并重新获取验证码!\n%@";
    static constexpr const char* kResetFailedText = "重置密码失败,请重试!\n%@";

    explicit HVResetPassword(const std::string& mobile);
    ~HVResetPassword() override;

    const std::string& mobile() const { return mobile_; }
    void setMobile(const std::string& mobile) { mobile_ = mobile; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The right bar button's action.
    void resetPassword();
    // The request delegate's operations (for the check code and for the reset).
    void onRequestResponse(HVRequest& request);
    void onRequestError(HVRequest& request);

    const std::shared_ptr<UILabel>& mobileLbl() const { return mobileLbl_; }
    const std::shared_ptr<UITextField>& checkCodeField() const { return checkCodeField_; }
    const std::shared_ptr<UITextField>& passwordInput() const { return passwordInput_; }
    const std::shared_ptr<UITextField>& passwordVerification() const { return passwordVerification_; }

private:
    void setConfirmEnabled(bool enabled);

    std::string mobile_;
    std::shared_ptr<UILabel> mobileLbl_;
    std::shared_ptr<UITextField> checkCodeField_;
    std::shared_ptr<UITextField> passwordInput_;
    std::shared_ptr<UITextField> passwordVerification_;
    std::shared_ptr<FormReturnKey> returnKey_;  // Return in the fields presses the button
    std::optional<std::string> checkCode_;
    // Each request gets a delegate of its own; letting it go detaches this screen from it.
    std::shared_ptr<HVSendSMSCheckCodeRequest> smsrequest_;
    std::shared_ptr<HVRequestDelegate> smsDelegate_;
    std::shared_ptr<HVResetPasswordWithCheckCodeRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
};

}  // namespace quenta

#pragma once

#include <memory>

#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class FormReturnKey;
class HVModifyPasswordRequest;
class HVRequest;
struct HVRequestDelegate;
class UITextField;

// The password change of the signed-in user, from the more tab: the new password twice, checked
// by the password rule and sent; refused while the session is not signed in. Main thread only.
class HVChangePasswordController : public UIViewController, public UIAlertViewDelegate {
public:
    static constexpr const char* kChangeFailedText = "修改密码失败,请重试!\n%@";

    HVChangePasswordController();
    ~HVChangePasswordController() override;

    void viewDidLoad() override;

    // The right bar button's action.
    void changePassword();
    void onRequestResponse(HVRequest& request);
    void onRequestError(HVRequest& request);
    // The success alert's only button: back to the screen below.
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    const std::shared_ptr<UITextField>& newPasswordTxtField() const { return newPasswordTxtField_; }
    const std::shared_ptr<UITextField>& confirmPasswordTxtField() const { return confirmPasswordTxtField_; }

private:
    void setConfirmEnabled(bool enabled);

    std::shared_ptr<UITextField> newPasswordTxtField_;
    std::shared_ptr<UITextField> confirmPasswordTxtField_;
    std::shared_ptr<FormReturnKey> returnKey_;  // Return in the fields presses the button
    std::shared_ptr<HVModifyPasswordRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
};

}  // namespace quenta

#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class FormReturnKey;
class Notification;
class UIActivityIndicatorView;
class UIButton;
class UILabel;
class UITextField;

// The sign-in screen: the password for the mobile chosen on the phone-number screen. It checks the
// password rule, stores the login, has the session connect and sign in, and shows the main window
// when the sign-in succeeds. The spinner spins while a sign-in of this screen runs; a result that
// comes while it does not spin belongs to another sign-in. Main thread only.
class HVLogin : public UIViewController {
public:
    static constexpr const char* kLoginFailedText = "登录申请失败,请重新登录。失败原因为：%@";
    static constexpr const char* kForgetQuestion = "找回密码将发送验证码到手机%@，确定吗？";

    explicit HVLogin(const std::string& mobile);
    ~HVLogin() override;

    const std::string& mobile() const { return mobile_; }
    void setMobile(const std::string& mobile);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidUnload() override;

    void loginButtonPressed();
    void forgetPassword();
    void loginResponse(const Notification& notification);

    const std::shared_ptr<UILabel>& phoneNumber() const { return phoneNumber_; }
    const std::shared_ptr<UITextField>& passwordInput() const { return passwordInput_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<UIButton>& forgetButton() const { return forgetButton_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicatorView() const { return indicatorView_; }

private:
    void setControlsEnabled(bool enabled);

    std::string mobile_;
    std::shared_ptr<UILabel> phoneNumber_;
    std::shared_ptr<UITextField> passwordInput_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<UIButton> forgetButton_;
    std::shared_ptr<UIActivityIndicatorView> indicatorView_;
    std::shared_ptr<FormReturnKey> returnKey_;  // Return in the fields presses the button
};

}  // namespace quenta

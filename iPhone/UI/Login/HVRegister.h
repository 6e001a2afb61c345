#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class FormReturnKey;
class Notification;
class UILabel;
class UITextField;

// The registration of a mobile the service reported as unknown: the SMS check code the service
// sent (which it reports to the client) against the code the user types, a password twice, then the
// registration, after which the session signs in and the main window shows. The service checks
// the code again; the code is never shown. Main thread only.
class HVRegister : public UIViewController {
public:
    static constexpr const char* kRegisterFailedText =
        "注册手机号失败。请确认您输入的[手机号]是本手机号。\n网络状况不佳，可能导致注册手机号失败，您可以稍候再试!";

    explicit HVRegister(const std::string& bellCode);
    ~HVRegister() override;

    const std::string& bellCode() const { return bellCode_; }
    void setBellCode(const std::string& bellCode) { bellCode_ = bellCode; }

    void viewDidLoad() override;
    void viewDidUnload() override;

    // The right bar button's action.
    void toRegisterByCheckCode();
    // Observers of the check code and of the registration's answer, from creation on.
    void getCheckCodeResp(const Notification& notification);
    void registerResponse(const Notification& notification);

    const std::shared_ptr<UILabel>& infoText() const { return InfoText_; }
    const std::shared_ptr<UITextField>& checkCodeField() const { return checkCodeField_; }
    const std::shared_ptr<UITextField>& passwordInput() const { return passwordInput_; }
    const std::shared_ptr<UITextField>& passwordVerification() const { return passwordVerification_; }

private:
    std::string bellCode_;
    std::shared_ptr<UILabel> InfoText_;
    std::shared_ptr<UITextField> checkCodeField_;
    std::shared_ptr<UITextField> passwordInput_;
    std::shared_ptr<UITextField> passwordVerification_;
    std::shared_ptr<FormReturnKey> returnKey_;  // Return in the fields presses the button
    std::optional<std::string> checkCode_;
};

}  // namespace quenta

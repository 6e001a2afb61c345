#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class FormReturnKey;
class HVWaitingView;
class Notification;
class UITextField;

// The phone-number screen: the first screen of a start without a stored sign-in. It asks the
// service whether the typed mobile is registered and goes on to the sign-in screen (registered) or
// to the registration screen (not registered; the service has then sent the SMS check code).
// Main thread only.
class HVGetCheckCode : public UIViewController {
public:
    static constexpr const char* kConnectFailedText =
        "连不上网络服务器，请检查\n 1.是否是wap,不支持wap. \n 2.手机网络信号是否良好.    \n 3.网关上是否有端口限制.\n"
        "或者切换为别的网络再试。";

    HVGetCheckCode();
    ~HVGetCheckCode() override;

    // A mobile number handed over before the view is built becomes the field's text.
    void setMobile(const std::string& mobile);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The right bar button's action.
    void isMobileRegistered();
    void checkRegistrationResp(const Notification& notification);
    void showLoginWindow();
    void showRegisterWindow();

    const std::shared_ptr<UITextField>& bellInput() const { return bellInput_; }
    const std::shared_ptr<HVWaitingView>& hvWaiting() const { return hvWaiting_; }

private:
    std::string mobile_;
    std::shared_ptr<UITextField> bellInput_;
    std::shared_ptr<HVWaitingView> hvWaiting_;
    std::shared_ptr<FormReturnKey> returnKey_;  // Return in the fields presses the button
};

}  // namespace quenta

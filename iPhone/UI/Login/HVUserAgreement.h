#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class UIButton;

// The terms screen: the product's description, the terms and privacy links (shown in the web
// viewer) and a box to tick before "确定" leads to the phone-number screen. Main thread only.
class HVUserAgreement : public UIViewController {
public:
    static constexpr const char* kFooterText = "Quenta";

    HVUserAgreement();

    void viewDidLoad() override;

    void checkboxClick(UIButton& box);
    void serviceProtocolPressed();
    void privateProtocolPressed();
    void agreeButtonPressed();
    // Opens the product site; attached to no control.
    void websitePressed();

    const std::shared_ptr<UIButton>& box() const { return box_; }
    const std::shared_ptr<UIButton>& btnAgree() const { return btnAgree_; }
    const std::shared_ptr<UIButton>& btnService() const { return btnService_; }
    const std::shared_ptr<UIButton>& btnPrivate() const { return btnPrivate_; }

private:
    void openPage(const std::string& caption, const std::string& url);

    std::shared_ptr<UIButton> box_;
    std::shared_ptr<UIButton> btnAgree_;
    std::shared_ptr<UIButton> btnService_;
    std::shared_ptr<UIButton> btnPrivate_;
};

}  // namespace quenta

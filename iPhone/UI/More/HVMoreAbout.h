#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class MailComposeViewController;

// "关于": the product's logo, name and version; a long press on the logo flips to a second page
// with the makers' notices and the customer-service contacts, where the custom back button flips
// back. The telephone and mail links go to the platform.
class HVMoreAbout : public UIViewController {
public:
    static constexpr const char* kServiceMail = "kf@quenta.cn";
    static constexpr double kFlipDuration = 0.5;

    void viewDidLoad() override;

    void showAbountV2();
    void showAbountV1();
    // The composer when the platform can send mail, else a mailto address for the platform.
    void sendMail();
    void callAction();

    const std::shared_ptr<UIView>& abountV1() const { return abountV1_; }
    const std::shared_ptr<UIView>& abountV2() const { return abountV2_; }
    const std::shared_ptr<UIView>& logo() const { return logo_; }
    const std::shared_ptr<UIBarButtonItem>& backV1Item() const { return backV1Item_; }

private:
    void buildFirstPage();
    void buildSecondPage();
    void flipTo(const std::shared_ptr<UIView>& shown, const std::shared_ptr<UIView>& hidden,
                std::shared_ptr<UIBarButtonItem> leftItem);
    void displayComposerSheet();

    std::shared_ptr<UIView> abountV1_;
    std::shared_ptr<UIView> abountV2_;
    std::shared_ptr<UIView> logo_;
    std::shared_ptr<UIBarButtonItem> backItem_;
    std::shared_ptr<UIBarButtonItem> backV1Item_;
};

}  // namespace quenta

/*
 * Builds the terms screen in code and leads on to the phone-number screen. The tick box decides
 * whether the agree button is enabled, and both start in the agreeing state. The two links open
 * pages of the configured web host in a web viewer. The forward step and the pages go through the
 * navigation controller and do nothing on a screen that has none.
 */
#include "iPhone/UI/Login/HVUserAgreement.h"

#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Shared/LoginViews.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
// viewDidLoad puts the product name in place of %@.
constexpr const char* kProductText =
    " %@是支持短信参与的私密群组互动工具，它能帮助您在企业、社团组织内部、个人私密圈中快速建立互动沟通群组，与生活中真正重要的人"
    "保持有效互动；群组成员无论手机型号，全部都可参与。\n\n注册中需输入您本机号码，该手机号码完全保密。";

// Makes a text-only button in link blue. It is returned without an action, so the caller attaches
// the target.
std::shared_ptr<UIButton> addLinkButton(UIView& view, Rect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControl::normal);
    button->setTitleColor(UIColor::rgba(0, 0, 1), UIControl::normal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    view.addSubview(button);
    return button;
}
}  // namespace

HVUserAgreement::HVUserAgreement() { setTitle("使用声明"); }

void HVUserAgreement::viewDidLoad() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    LoginViews::addBackground(root);
    auto product = LoginViews::addLabel(root, Rect{10, 0, 300, 220}, LoginViews::format(kProductText, "Quenta"), 14, false);
    // An upper limit, not a fixed count: the label wraps up to 35 lines and ends with an ellipsis
    // where the text does not fit.
    product->setNumberOfLines(35);
    product->setLineBreakMode(UILineBreakMode::tailTruncation);
    auto contact = LoginViews::addLabel(
        root, Rect{10, 180, 300, 42},
        "电脑登录：" + HVSettings::webHost() + "\n咨询电话：" + ServiceAddress::kPhone, 14, false);
    contact->setNumberOfLines(2);

    box_ = std::make_shared<UIButton>(Rect{5, 265, 31, 31});
    box_->setImage(UIImage::imageNamed("multi_selected_default@2x.png"), UIControl::normal);
    box_->setImage(UIImage::imageNamed("icon_selected@2x.png"), UIControl::selected);
    // Matches the agree button, which starts enabled; from here on checkboxClick keeps the two in
    // step.
    box_->setSelected(true);
    // The cast holds because this action is attached to box_ alone, which is a UIButton.
    box_->addTarget(this, [this](UIControl& sender) { checkboxClick(static_cast<UIButton&>(sender)); },
                    UIControl::touchUpInside);
    root.addSubview(box_);
    // This label, the two links and the "和" between them form one sentence, each starting where
    // the last ends: 35 + 84 = 119, 119 + 64 = 183, 183 + 14 = 197. A changed width has to move
    // all that follow.
    LoginViews::addLabel(root, Rect{35, 270, 84, 21}, "已阅读并同意", 14, false);
    btnService_ = addLinkButton(root, Rect{119, 270, 64, 21}, "服务条款");
    btnService_->addTarget(this, [this](UIControl&) { serviceProtocolPressed(); }, UIControl::touchUpInside);
    LoginViews::addLabel(root, Rect{183, 270, 14, 21}, "和", 14, false);
    btnPrivate_ = addLinkButton(root, Rect{197, 270, 64, 21}, "隐私政策");
    btnPrivate_->addTarget(this, [this](UIControl&) { privateProtocolPressed(); }, UIControl::touchUpInside);

    btnAgree_ = LoginViews::addWideButton(root, Rect{10, 316, 300, 44}, "确定");
    // The normal background also serves the disabled and highlighted states, so the button keeps
    // its picture when the box is unticked.
    const auto background = btnAgree_->backgroundImageForState(UIControl::normal);
    btnAgree_->setBackgroundImage(background, UIControl::disabled);
    btnAgree_->setBackgroundImage(background, UIControl::highlighted);
    btnAgree_->addTarget(this, [this](UIControl&) { agreeButtonPressed(); }, UIControl::touchUpInside);

    // Ends 5 points above the bottom edge (26 less its height of 21): in a view 460 high it starts
    // at 434 and ends at 455. The flexible top margin keeps that gap when the height changes.
    auto footer = LoginViews::addLabel(root, Rect{10, root.bounds().size.height - 26, 300, 21}, kFooterText, 12, false);
    footer->setTextAlignment(UITextAlignment::center);
    footer->setTextColor(UIColor::white(1.0 / 3));
    footer->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
}

void HVUserAgreement::checkboxClick(UIButton& box) {
    // Flipped first, so the next line reads the new state.
    box.setSelected(!box.isSelected());
    btnAgree_->setEnabled(box.isSelected());
}

void HVUserAgreement::serviceProtocolPressed() {
    openPage("服务条款", "http://" + HVSettings::webHost() + "/page/about/contract.jsp");
}

void HVUserAgreement::privateProtocolPressed() {
    openPage("隐私政策", "http://" + HVSettings::webHost() + "/page/about/privacy.jsp");
}

void HVUserAgreement::websitePressed() { openPage("Quenta", "https://" + HVSettings::webHost()); }

void HVUserAgreement::agreeButtonPressed() {
    if (const auto navigation = navigationController()) navigation->pushViewController(std::make_shared<HVGetCheckCode>(), true);
}

void HVUserAgreement::openPage(const std::string& caption, const std::string& url) {
    auto page = ScreenNavigation::current().webPage(caption, url);
    if (const auto navigation = navigationController()) navigation->pushViewController(page, true);
}

}  // namespace quenta

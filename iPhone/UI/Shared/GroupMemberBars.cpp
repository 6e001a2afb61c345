/*
 * Builds the two bars of the member screens and the waiting panel. makeBars picks titles, enabled
 * states and actions from the group as it is at that moment, so a later change of the group does
 * not reach bars already made. Both bars have the same size, and the selection bar starts hidden
 * for the screen to swap in.
 */
#include "iPhone/UI/Shared/GroupMemberBars.h"

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/Palette.h"

namespace quenta::GroupMemberBars {

namespace {
constexpr UIColor kBarTitle = Palette::rgb(49, 49, 49);
constexpr UIColor kDisabledTitle = Palette::rgb(178, 178, 178);
constexpr int64_t kOwnAccountOnly = 1;

// Wraps an action that takes no button; an empty one makes the tap do nothing instead of throwing
// std::bad_function_call.
void on(UIButton& button, const void* target, const std::function<void()>& action, unsigned events) {
    button.addTarget(
        target,
        [action](UIControl&) {
            if (action) action();
        },
        events);
}
}  // namespace

std::shared_ptr<UIButton> barButton(Rect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    // The caps of 30 and 20 points keep the image's edges unscaled, so the same picture serves
    // buttons 80 and 160 wide. Without the image the button just has no background.
    if (const auto normal = UIImage::imageNamed("btn_groupmembers_normal"))
        button->setBackgroundImage(normal->stretchableImageWithLeftCapWidth(30, 20), UIControl::normal);
    if (const auto pressed = UIImage::imageNamed("btn_groupmembers_press"))
        button->setBackgroundImage(pressed->stretchableImageWithLeftCapWidth(30, 20), UIControl::highlighted);
    button->setTitle(title, UIControl::normal);
    button->setTitleColor(kBarTitle, UIControl::normal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    return button;
}

std::shared_ptr<UIView> toolbarView() {
    auto bar = std::make_shared<UIView>(Rect{0, 0, 320, kBarHeight});
    // The background is 44 high in a bar of 40, so it reaches 4 points below the bar's frame.
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, 44});
    background->setImage(UIImage::imageNamed("toolbar_member_bg"));
    bar->addSubview(background);
    return bar;
}

// A null group is accepted: creating is then disabled and the last button offers leaving.
Bars makeBars(const HVModelMessageGroup* group, const Actions& actions, const void* target) {
    Bars bars{toolbarView(), toolbarView()};
    auto remove = barButton({0, 0, 80, 39}, "移除成员");
    // The title follows the button's selected state, so the handler only has to flip that state.
    remove->setTitle("完成移除", UIControl::selected);
    // Registered directly rather than through `on`, because this action needs the button that was
    // tapped.
    remove->addTarget(
        target,
        [action = actions.remove](UIControl& sender) {
            if (action) action(static_cast<UIButton&>(sender));
        },
        UIControl::touchUpInside);
    bars.memberBar->addSubview(remove);
    auto add = barButton({80, 0, 80, 39}, "添加成员");
    on(*add, target, actions.add, UIControl::touchUpInside);
    bars.memberBar->addSubview(add);
    auto create = barButton({160, 0, 80, 39}, "新建群");
    create->setTitleColor(kDisabledTitle, UIControl::disabled);
    // A missing privacy flag counts as 0 and allows creating; with a flag of 1 only a manager may.
    // Without a group the button stays disabled.
    create->setEnabled(group && (group->privacyFlag.value_or(0) == 0 || group->selfIsManager));
    on(*create, target, actions.createGroup, UIControl::touchUpInside);
    bars.memberBar->addSubview(create);
    // The creator is recognised by comparing login names with the signed-in number; a group with
    // no creator name makes nobody its creator.
    const bool creator = group && group->converGroupCreatorLoginName &&
                         *group->converGroupCreatorLoginName == HVSettings::getInstance()->loginMobileNumber();
    auto leave = barButton({240, 0, 81, 39}, creator ? "解散群" : "退出群");
    leave->setTitleColor(kDisabledTitle, UIControl::disabled);
    // `creator` is true only when there is a group, so the dereference needs no check of its own.
    // A missing account type counts as 0 and leaves the button enabled.
    if (creator) leave->setEnabled(group->accountType.value_or(0) != kOwnAccountOnly);
    // One button serves both roles, so its action is chosen here together with its title.
    on(*leave, target, creator ? actions.dismiss : actions.leave, UIControl::touchDown);
    bars.memberBar->addSubview(leave);

    auto ok = barButton({0, 0, 160, 39}, "确定");
    on(*ok, target, actions.choose, UIControl::touchUpInside);
    bars.selectionBar->addSubview(ok);
    // 161 wide from 160, so it ends at 321, one point past the bar, as the last member button does
    // (240 + 81).
    auto cancel = barButton({160, 0, 161, 39}, "取消");
    on(*cancel, target, actions.cancelChoosing, UIControl::touchUpInside);
    bars.selectionBar->addSubview(cancel);
    bars.selectionBar->setHidden(true);
    return bars;
}

// The spinner is centred across the panel (40 + 40 + 40 = 120) and ends at 65, above the text at
// 80. It is already turning when returned; the caller adds the panel and takes it away.
std::shared_ptr<UIImageView> addingPanel() {
    auto panel = std::make_shared<UIImageView>(Rect{100, 120, 120, 120});
    panel->setImage(UIImage::imageNamed("wattingBG.png"));
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::whiteLarge);
    spinner->setFrame(Rect{40, 25, 40, 40});
    spinner->startAnimating();
    panel->addSubview(spinner);
    auto label = std::make_shared<UILabel>(Rect{0, 80, 120, 20});
    label->setBackgroundColor(std::nullopt);
    label->setTextColor(UIColor::white(1));
    label->setTextAlignment(UITextAlignment::center);
    label->setFont(UIFont::systemFontOfSize(15));
    label->setText(kAddingText);
    panel->addSubview(label);
    return panel;
}

}  // namespace quenta::GroupMemberBars

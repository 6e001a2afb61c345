#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class HVModelMessageGroup;
class UIButton;
class UIImageView;
class UIView;

// The look shared by the screens that manage a group's members: the buttons of their bars, the
// bars themselves and the panel shown over the contact chooser while members are being added.
namespace GroupMemberBars {

inline constexpr double kBarHeight = 40;
inline constexpr const char* kAddingText = "增加成员...";

// A bar button: 12-point dark title on the stretchable member-bar backgrounds.
std::shared_ptr<UIButton> barButton(Rect frame, const std::string& title);
// A bar, 320 wide and kBarHeight high, on the member-bar background.
std::shared_ptr<UIView> toolbarView();
// What the bars' buttons do.
struct Actions {
    std::function<void(UIButton& removeButton)> remove;
    std::function<void()> add;
    std::function<void()> createGroup;
    // "解散群" for the group's creator, "退出群" for everybody else; run on touch-down.
    std::function<void()> dismiss;
    std::function<void()> leave;
    // The selection bar's "确定" and "取消".
    std::function<void()> choose;
    std::function<void()> cancelChoosing;
};
// The actions of a screen with the bars' handlers of the same names; each runs only while the
// screen is still there.
template <class Screen>
Actions actionsOf(const std::weak_ptr<Screen>& screen) {
    const auto act = [screen](void (Screen::*handler)()) {
        return [screen, handler] {
            if (const auto alive = screen.lock()) ((*alive).*handler)();
        };
    };
    Actions actions;
    actions.remove = [screen](UIButton& button) {
        if (const auto alive = screen.lock()) alive->editGroupMembers(button);
    };
    actions.add = act(&Screen::addGroupMembers);
    actions.createGroup = act(&Screen::createGroupBtnTapped);
    actions.dismiss = act(&Screen::dismissGroup);
    actions.leave = act(&Screen::exitGroup);
    actions.choose = act(&Screen::createGroupBtnOkTapped);
    actions.cancelChoosing = act(&Screen::createGroupBtnCancelTapped);
    return actions;
}
struct Bars {
    // "移除成员" ("完成移除" while selected), "添加成员", "新建群" (only where numbers are shown to the
    // user), "解散群" (not for a group of account type 1) or "退出群".
    std::shared_ptr<UIView> memberBar;
    // "确定" and "取消", hidden.
    std::shared_ptr<UIView> selectionBar;
};
// Both bars for the user's role in the group; `target` owns the buttons' actions.
Bars makeBars(const HVModelMessageGroup* group, const Actions& actions, const void* target);

// The 120 by 120 panel with a large white spinner and "增加成员...".
std::shared_ptr<UIImageView> addingPanel();

}  // namespace GroupMemberBars
}  // namespace quenta

#include "Platform/UIKit/UIMenuController.h"

#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

UIMenuController& UIMenuController::sharedMenuController() {
    static UIMenuController menu;
    return menu;
}

void UIMenuController::setTargetRect(Rect rect, const std::shared_ptr<UIView>& view) {
    targetRect_ = rect;
    targetView_ = view;
}

void UIMenuController::setMenuVisible(bool visible, bool) {
    if (!visible) {
        if (!visible_) return;
        NotificationCenter::defaultCenter().post(Notification(UIMenuControllerWillHideMenuNotification, this, {}));
        visible_ = false;
        shownItems_.clear();
        return;
    }
    const auto responder = UIView::currentFirstResponder();
    std::vector<UIMenuItem> offered;
    for (const auto& item : items_) {
        if (responder && responder->canPerformAction(item.action, this)) offered.push_back(item);
    }
    if (offered.empty()) return;
    shownItems_ = std::move(offered);
    visible_ = true;
}

void UIMenuController::chooseItem(size_t index) {
    if (!visible_ || index >= shownItems_.size()) return;
    const std::string action = shownItems_[index].action;
    setMenuVisible(false, true);
    if (const auto responder = UIView::currentFirstResponder()) responder->performAction(action);
}

void UIMenuController::reset() {
    items_.clear();
    shownItems_.clear();
    targetRect_ = {};
    targetView_.reset();
    visible_ = false;
}

}  // namespace quenta

#include "Platform/UIKit/UIMenuController.h"

#include <algorithm>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta {

namespace {
constexpr double kCornerRadius = 6;
constexpr double kUnbounded = 1e6;
constexpr UIColor kMenuColour{0.1, 0.1, 0.1, 0.92};
constexpr UIColor kDividerColour{1, 1, 1, 0.3};
const UIFont kItemFont = UIFont::systemFontOfSize(14);

double itemWidth(const UIMenuItem& item) {
    return sizeWithFont(item.title, kItemFont, {kUnbounded, kUnbounded}, UILineBreakMode::clip).width +
           2 * UIMenuController::kItemPadding;
}
}  // namespace

UIMenuController& UIMenuController::sharedMenuController() {
    static UIMenuController menu;
    return menu;
}

void UIMenuController::setTargetRect(Rect rect, const std::shared_ptr<UIView>& view) {
    markShown();
    targetRect_ = rect;
    targetView_ = view;
    markShown();
}

void UIMenuController::setMenuVisible(bool visible, bool) {
    if (!visible) {
        if (!visible_) return;
        NotificationCenter::defaultCenter().post(Notification(UIMenuControllerWillHideMenuNotification, this, {}));
        markShown();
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
    markShown();
    shownItems_ = std::move(offered);
    visible_ = true;
    markShown();
}

void UIMenuController::chooseItem(size_t index) {
    if (!visible_ || index >= shownItems_.size()) return;
    const std::string action = shownItems_[index].action;
    setMenuVisible(false, true);
    if (const auto responder = UIView::currentFirstResponder()) responder->performAction(action);
}

Rect UIMenuController::targetOnScreen() const {
    const auto view = targetView_.lock();
    if (!view) return targetRect_;
    const UIView* root = view.get();
    while (const auto parent = root->superview()) root = parent.get();
    const auto inRoot = view->convertRectToView(targetRect_, nullptr);
    if (!inRoot) return {};
    return inRoot->offsetBy(root->frame().minX() - root->bounds().minX(), root->frame().minY() - root->bounds().minY());
}

Rect UIMenuController::menuFrame() const {
    if (!visible_) return {};
    double width = 0;
    for (const auto& item : shownItems_) width += itemWidth(item);
    const Rect screen = UIScreen::mainScreen().bounds();
    const Rect target = targetOnScreen();
    const double left = std::max(screen.minX(), std::min(target.center().x - width / 2, screen.maxX() - width));
    double top = target.minY() - kTargetGap - kHeight;
    if (top < screen.minY()) top = target.maxY() + kTargetGap;
    return {{left, top}, {width, kHeight}};
}

Rect UIMenuController::itemFrame(size_t index) const {
    if (!visible_ || index >= shownItems_.size()) return {};
    const Rect menu = menuFrame();
    double left = menu.minX();
    for (size_t before = 0; before < index; ++before) left += itemWidth(shownItems_[before]);
    return {{left, menu.minY()}, {itemWidth(shownItems_[index]), kHeight}};
}

std::optional<size_t> UIMenuController::itemIndexAtPoint(Point point) const {
    for (size_t index = 0; index < shownItems_.size(); ++index) {
        if (itemFrame(index).contains(point)) return index;
    }
    return std::nullopt;
}

void UIMenuController::draw(Canvas& canvas) const {
    if (!visible_) return;
    canvas.fillRoundedRect(menuFrame(), kCornerRadius, kMenuColour);
    const TextStyle title{kItemFont, UIColor::white(1), UITextAlignment::center, UILineBreakMode::clip};
    for (size_t index = 0; index < shownItems_.size(); ++index) {
        const Rect item = itemFrame(index);
        if (index > 0) canvas.fillRoundedRect({item.origin, {1, item.size.height}}, 0, kDividerColour);
        drawTextLine(canvas, shownItems_[index].title, title, item);
    }
}

void UIMenuController::markShown() const {
    if (visible_) UIWindow::setScreenNeedsDisplay(menuFrame().outset(UIView::kDisplayMargin));
}

void UIMenuController::reset() {
    items_.clear();
    shownItems_.clear();
    targetRect_ = {};
    targetView_.reset();
    visible_ = false;
}

}  // namespace quenta

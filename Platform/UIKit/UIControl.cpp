/*
 * Holds a control's state bits and its list of targets, and turns the course of a touch into
 * events. touchesBegan sets tracking_ from beginTracking, and the later touch handlers return at
 * once unless it is set, so a refused touch sends nothing. The state setters ignore an unchanged
 * value; otherwise they call stateDidChange and ask for drawing.
 */
#include "Platform/UIKit/UIControl.h"

#include <algorithm>

#include "Platform/UIKit/UITouch.h"

namespace quenta {

void UIControl::addTarget(const void* target, Action action, unsigned events) {
    if (action && events) targets_.push_back({target, std::move(action), events});
}

void UIControl::removeTarget(const void* target, unsigned events) {
    // Events are cleared from each entry's mask, and an entry goes only when none are left. One
    // added for touchDown | touchUpInside (1 | 64) stays with 1 after touchUpInside is removed.
    for (auto& entry : targets_) {
        if (!target || entry.target == target) entry.events &= ~events;
    }
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const auto& t) { return t.events == 0; }),
                   targets_.end());
}

void UIControl::sendActionsForControlEvents(unsigned events) {
    const auto keep = weak_from_this().lock();  // an action may release the control's last owner
    // The loop runs over a copy because an action may add or remove targets; such changes count
    // from the next send.
    const auto targets = targets_;
    for (const auto& entry : targets) {
        if (entry.events & events) entry.action(*this);
    }
}

unsigned UIControl::state() const {
    unsigned current = normal;
    if (highlighted_) current |= highlighted;
    if (!enabled_) current |= disabled;
    if (selected_) current |= selected;
    return current;
}

void UIControl::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Written directly, not through setHighlighted, so stateDidChange runs once with both bits
    // already changed.
    if (!enabled) highlighted_ = false;
    stateDidChange();
    setNeedsDisplay();
}

void UIControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
    setNeedsDisplay();
}

void UIControl::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
    setNeedsDisplay();
}

std::shared_ptr<UIView> UIControl::hitTest(Point point) { return enabled_ ? UIView::hitTest(point) : nullptr; }

bool UIControl::touchIsInside(const UITouch& touch) const { return pointInside(touch.locationInView(this)); }

void UIControl::touchesBegan(const UITouch& touch) {
    if (!enabled_) return;
    tracking_ = beginTracking(touch);
    if (!tracking_) return;
    setHighlighted(true);
    sendActionsForControlEvents(touchDown);
}

void UIControl::touchesMoved(const UITouch& touch) {
    if (!tracking_) return;
    // Once continueTracking returns false, the highlight goes and the rest of the touch is
    // ignored, its lifting included.
    tracking_ = continueTracking(touch);
    setHighlighted(tracking_ && touchIsInside(touch));
}

void UIControl::touchesEnded(const UITouch& touch) {
    if (!tracking_) return;
    // Tracking and highlight are cleared first, so endTracking and the actions see the control at
    // rest.
    tracking_ = false;
    setHighlighted(false);
    endTracking(touch);
    sendActionsForControlEvents(touchIsInside(touch) ? touchUpInside : touchUpOutside);
}

void UIControl::touchesCancelled(const UITouch& touch) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    cancelTracking(touch);
    sendActionsForControlEvents(touchCancel);
}

bool UIControl::beginTracking(const UITouch&) { return true; }

bool UIControl::continueTracking(const UITouch&) { return true; }

void UIControl::endTracking(const UITouch&) {}

void UIControl::cancelTracking(const UITouch&) {}

}  // namespace quenta

#pragma once

#include <functional>
#include <vector>

#include "Platform/UIKit/UIView.h"

namespace quenta {

// A view that turns touches into actions for its targets. Its state combines highlighted (a
// finger is down on it), disabled and selected; a disabled control takes no touches (they go to
// the view behind it). Tracking: touch down highlights and sends touchDown; lifting inside sends
// touchUpInside, outside touchUpOutside; subclasses add valueChanged and the editing events.
class UIControl : public UIView {
public:
    enum State : unsigned { normal = 0, highlighted = 1 << 0, disabled = 1 << 1, selected = 1 << 2 };
    enum Event : unsigned {
        touchDown = 1 << 0,
        touchUpInside = 1 << 6,
        touchUpOutside = 1 << 7,
        touchCancel = 1 << 8,
        valueChanged = 1 << 12,
        editingDidBegin = 1 << 16,
        editingChanged = 1 << 17,
        editingDidEnd = 1 << 18,
    };
    using Action = std::function<void(UIControl& sender)>;

    using UIView::UIView;

    // The target is only a key for removeTarget; actions for one event run in the order added.
    void addTarget(const void* target, Action action, unsigned events);
    // Removes the target's actions for the given events (all of its actions with a null target
    // removes every action for them).
    void removeTarget(const void* target, unsigned events);
    void sendActionsForControlEvents(unsigned events);

    unsigned state() const;
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isTracking() const { return tracking_; }

    std::shared_ptr<UIView> hitTest(Point point) override;
    void touchesBegan(const UITouch& touch) override;
    void touchesMoved(const UITouch& touch) override;
    void touchesEnded(const UITouch& touch) override;
    void touchesCancelled(const UITouch& touch) override;

protected:
    // Tracking steps for subclasses; the touch is in this control's coordinates through touch.
    // beginTracking returning false stops tracking that touch.
    virtual bool beginTracking(const UITouch& touch);
    virtual bool continueTracking(const UITouch& touch);
    virtual void endTracking(const UITouch& touch);
    virtual void cancelTracking(const UITouch& touch);
    bool touchIsInside(const UITouch& touch) const;

    // Called when the state changes, for controls that show their state (buttons).
    virtual void stateDidChange() {}

private:
    struct Target {
        const void* target;
        Action action;
        unsigned events;
    };

    std::vector<Target> targets_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

}  // namespace quenta

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UITouch;
class UIView;

// Turns the touches of its view (and the view's subviews) into one gesture and tells its targets.
// A discrete gesture (a tap) goes from possible straight to ended; a continuous one (long press,
// pan) goes began, changed..., ended. Targets are told at each of those steps. While one
// recogniser holds a touch's gesture the others of that touch stand aside, and with
// cancelsTouchesInView the touched view gets touchesCancelled and nothing more of that touch.
class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    using Action = std::function<void(UIGestureRecognizer& recognizer)>;

    virtual ~UIGestureRecognizer() = default;

    // The target is only a key for removeTarget; actions run in the order added.
    void addTarget(const void* target, Action action);
    void removeTarget(const void* target);

    State state() const { return state_; }
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Where the gesture is, in the view's coordinates (the screen's with a null view).
    Point locationInView(const UIView* view) const;

    // Touch delivery from the touch router.
    virtual void touchBegan(const UITouch& touch) = 0;
    virtual void touchMoved(const UITouch& touch) = 0;
    virtual void touchEnded(const UITouch& touch) = 0;
    virtual void touchCancelled(const UITouch& touch);
    // Back to possible for the next touch; called once a touch is over.
    virtual void reset();
    // Whether the recogniser has taken the gesture (began, changed or ended).
    bool hasRecognized() const { return state_ == State::began || state_ == State::changed || state_ == State::ended; }

protected:
    // Moves to the state and tells the targets when the gesture began, changed, ended or was
    // cancelled.
    void setState(State state);
    void setLocation(Point screenLocation) { screenLocation_ = screenLocation; }

private:
    friend class UIView;

    struct Target {
        const void* target;
        Action action;
    };

    std::weak_ptr<UIView> view_;
    std::vector<Target> targets_;
    State state_ = State::possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    Point screenLocation_;
};

}  // namespace quenta

/*
 * Drives a press from a one-shot timer on the main run loop: its firing begins the gesture, while
 * the touch handlers stop it or, after the beginning, pass on the moves and the lift. timer_ holds
 * the pending timer's id, 0 for none.
 */
#include "Platform/UIKit/UILongPressGestureRecognizer.h"

#include <cmath>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

UILongPressGestureRecognizer::~UILongPressGestureRecognizer() { stopTimer(); }

void UILongPressGestureRecognizer::touchBegan(const UITouch& touch) {
    setLocation(touch.screenLocation());
    stopTimer();
    // Held weakly, so a waiting timer does not keep the recognizer alive.
    std::weak_ptr<UIGestureRecognizer> weak = weak_from_this();
    timer_ = RunLoop::main().postAfter(secondsDuration(minimumPressDuration_), [weak] {
        auto self = std::static_pointer_cast<UILongPressGestureRecognizer>(weak.lock());
        if (!self || self->state() != State::possible) return;
        // Cleared before the state changes, so a stopTimer reached from there does not cancel a
        // timer that has already fired.
        self->timer_ = 0;
        self->setState(State::began);
    });
}

void UILongPressGestureRecognizer::touchMoved(const UITouch& touch) {
    setLocation(touch.screenLocation());
    if (hasRecognized()) {
        setState(State::changed);
        return;
    }
    const Point start = touch.startScreenLocation(), now = touch.screenLocation();
    // Measured from where the touch started, so small moves add up: 6 across and 9 down is about
    // 10.8, over the default 10.
    if (state() == State::possible && std::hypot(now.x - start.x, now.y - start.y) > allowableMovement_) {
        stopTimer();
        setState(State::failed);
    }
}

void UILongPressGestureRecognizer::touchEnded(const UITouch& touch) {
    setLocation(touch.screenLocation());
    stopTimer();
    setState(hasRecognized() ? State::ended : State::failed);
}

void UILongPressGestureRecognizer::touchCancelled(const UITouch& touch) {
    stopTimer();
    UIGestureRecognizer::touchCancelled(touch);
}

void UILongPressGestureRecognizer::reset() {
    stopTimer();
    UIGestureRecognizer::reset();
}

void UILongPressGestureRecognizer::stopTimer() {
    if (timer_ != 0) RunLoop::main().cancel(timer_);
    timer_ = 0;
}

}  // namespace quenta

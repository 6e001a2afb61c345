/*
 * Tracks a drag as two screen points, where it counts from and where the finger is now, and
 * derives the translation from their difference.
 */
#include "Platform/UIKit/UIPanGestureRecognizer.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"

namespace quenta {

Point UIPanGestureRecognizer::translation() const { return {current_.x - origin_.x, current_.y - origin_.y}; }

void UIPanGestureRecognizer::setTranslation(Point translation) {
    // Moves the origin instead of the finger: setting zero makes later translations count from the
    // current point.
    origin_ = {current_.x - translation.x, current_.y - translation.y};
}

void UIPanGestureRecognizer::touchBegan(const UITouch& touch) {
    origin_ = current_ = touch.screenLocation();
    setLocation(current_);
}

void UIPanGestureRecognizer::touchMoved(const UITouch& touch) {
    current_ = touch.screenLocation();
    setLocation(current_);
    if (hasRecognized()) {
        setState(State::changed);
    } else if (state() == State::possible && std::hypot(translation().x, translation().y) > kMinimumMovement) {
        setState(State::began);
    }
}

void UIPanGestureRecognizer::touchEnded(const UITouch& touch) {
    current_ = touch.screenLocation();
    setLocation(current_);
    setState(hasRecognized() ? State::ended : State::failed);
}

}  // namespace quenta

/*
 * Turns one touch into a tap or a failure: moving beyond the limit fails it early, and the lift
 * decides from tap count and distance.
 */
#include "Platform/UIKit/UITapGestureRecognizer.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"

namespace quenta {

namespace {
bool movedTooFar(const UITouch& touch, double limit) {
    const Point start = touch.startScreenLocation(), now = touch.screenLocation();
    return std::hypot(now.x - start.x, now.y - start.y) > limit;
}
}  // namespace

void UITapGestureRecognizer::touchBegan(const UITouch& touch) { setLocation(touch.screenLocation()); }

void UITapGestureRecognizer::touchMoved(const UITouch& touch) {
    if (state() == State::possible && movedTooFar(touch, kAllowableMovement)) setState(State::failed);
}

void UITapGestureRecognizer::touchEnded(const UITouch& touch) {
    if (state() != State::possible) return;
    setLocation(touch.screenLocation());
    // With 2 taps required, a tap count of 1 fails and 2 ends it; the setter keeps the divisor at
    // 1 or more.
    const bool enoughTaps = touch.tapCount() % numberOfTapsRequired_ == 0;
    setState(enoughTaps && !movedTooFar(touch, kAllowableMovement) ? State::ended : State::failed);
}

}  // namespace quenta

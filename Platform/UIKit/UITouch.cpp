/*
 * Converts points between the screen and a view's own coordinates, and keeps a finger's latest
 * place, phase and time. Both directions go through the topmost view, swapping its frame's origin
 * for its bounds' origin. Touch positions are stored in screen points and converted only when
 * asked for.
 */
#include "Platform/UIKit/UITouch.h"

#include "Platform/UIKit/UIView.h"

namespace quenta {

namespace {
// The window (topmost view) holding the view; windows are placed on the screen by their frame.
const UIView& topmostViewHolding(const UIView& view) {
    const UIView* top = &view;
    while (auto parent = top->superview()) top = parent.get();
    return *top;
}
}  // namespace

std::optional<Point> screenPointInView(Point screenPoint, const UIView& view) {
    const UIView& window = topmostViewHolding(view);
    const Rect frame = window.frame();
    // With a window frame at (0, 20) and bounds from (0, 0), the screen point (10, 50) becomes
    // (10, 30).
    const Point inWindow{screenPoint.x - frame.minX() + window.bounds().minX(), screenPoint.y - frame.minY() + window.bounds().minY()};
    return view.convertPointFromView(inWindow, nullptr);
}

Point viewPointOnScreen(Point point, const UIView& view) {
    const UIView& window = topmostViewHolding(view);
    // When the topmost view's transform has no inverse, the point goes on unconverted.
    const Point inWindow = view.convertPointToView(point, nullptr).value_or(point);
    const Rect frame = window.frame();
    return {inWindow.x - window.bounds().minX() + frame.minX(), inWindow.y - window.bounds().minY() + frame.minY()};
}

UITouch::UITouch(std::shared_ptr<UIView> view, Point screenLocation, int tapCount, TimePoint timestamp)
    : view_(std::move(view)), start_(screenLocation), location_(screenLocation), tapCount_(tapCount), timestamp_(timestamp) {}

Point UITouch::locationInView(const UIView* view) const {
    if (!view) return location_;
    return screenPointInView(location_, *view).value_or(location_);
}

void UITouch::moveTo(Point screenLocation, Phase phase, TimePoint timestamp) {
    location_ = screenLocation;
    phase_ = phase;
    timestamp_ = timestamp;
}

}  // namespace quenta

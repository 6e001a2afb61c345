#pragma once

#include <memory>
#include <optional>

#include "Platform/Foundation/Clock.h"
#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UIView;

// One finger on the screen, from touching down to lifting or being cancelled. `view` is the view
// hitTest found where it touched down; it keeps that view for the whole touch.
class UITouch {
public:
    enum class Phase { began, moved, stationary, ended, cancelled };

    UITouch(std::shared_ptr<UIView> view, Point screenLocation, int tapCount, TimePoint timestamp);

    Phase phase() const { return phase_; }
    // 1 for a single tap, 2 for the second tap of a double tap, and so on.
    int tapCount() const { return tapCount_; }
    TimePoint timestamp() const { return timestamp_; }
    const std::shared_ptr<UIView>& view() const { return view_; }
    Point screenLocation() const { return location_; }
    Point startScreenLocation() const { return start_; }
    // The finger's place in the view's coordinates (in screen points with a null view); the
    // screen point itself when a transform on the way cannot be inverted.
    Point locationInView(const UIView* view) const;

    void moveTo(Point screenLocation, Phase phase, TimePoint timestamp);

private:
    std::shared_ptr<UIView> view_;
    Point start_;
    Point location_;
    int tapCount_;
    TimePoint timestamp_;
    Phase phase_ = Phase::began;
};

// A point of the screen in the view's coordinates, through the view's window; nothing when a
// transform on the way cannot be inverted.
std::optional<Point> screenPointInView(Point screenPoint, const UIView& view);
// A point of the view in screen coordinates.
Point viewPointOnScreen(Point point, const UIView& view);

}  // namespace quenta

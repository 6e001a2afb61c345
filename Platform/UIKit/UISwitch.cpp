/*
 * Keeps one on/off value, draws it as a track with a knob, and turns it over when a touch is
 * lifted inside the control. The value is changed before valueChanged goes out, so a handler reads
 * the new one.
 */
#include "Platform/UIKit/UISwitch.h"

#include "Platform/UIKit/Canvas.h"

namespace quenta {

// Only the origin of the given frame counts; its size gives way to kSize.
UISwitch::UISwitch(Rect frame) : UIControl(Rect{frame.origin, kSize}) {}

void UISwitch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void UISwitch::endTracking(const UITouch& touch) {
    if (!touchIsInside(touch)) return;
    setOn(!on_);
    sendActionsForControlEvents(valueChanged);
}

namespace {
constexpr UIColor kOnColour{0.0, 0.5, 0.92, 1};
constexpr UIColor kOffColour{0.93, 0.93, 0.93, 1};
constexpr UIColor kEdgeColour{0.7, 0.7, 0.7, 1};
}  // namespace

void UISwitch::drawContent(Canvas& canvas) const {
    const Rect track = bounds();
    const double radius = track.size.height / 2;
    canvas.fillRoundedRect(track, radius, on_ ? kOnColour : kOffColour);
    canvas.strokeRoundedRect(track, radius, 1, on_ ? kOnColour : kEdgeColour);
    const double side = track.size.height;
    // The knob is a square as high as the track: at 79 by 27 it starts at 0 when off and at 79 -
    // 27 = 52 when on, and the radius of 13.5 makes it a circle.
    const Rect knob{{on_ ? track.maxX() - side : track.minX(), track.minY()}, {side, side}};
    canvas.fillRoundedRect(knob, radius, UIColor::white(1));
    canvas.strokeRoundedRect(knob, radius, 1, kEdgeColour);
}

}  // namespace quenta

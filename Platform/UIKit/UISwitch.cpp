#include "Platform/UIKit/UISwitch.h"

namespace quenta {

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

}  // namespace quenta

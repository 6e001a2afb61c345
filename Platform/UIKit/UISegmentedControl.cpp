#include "Platform/UIKit/UISegmentedControl.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"

namespace quenta {

UISegmentedControl::UISegmentedControl(std::vector<std::string> items, Rect frame)
    : UIControl(frame), titles_(std::move(items)) {}

std::string UISegmentedControl::titleForSegmentAtIndex(int index) const {
    return holds(index) ? titles_[static_cast<size_t>(index)] : std::string();
}

void UISegmentedControl::setTitleForSegmentAtIndex(std::string title, int index) {
    if (!holds(index)) return;
    titles_[static_cast<size_t>(index)] = std::move(title);
    setNeedsDisplay();
}

void UISegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = holds(index) ? index : kNoSegment;
    setNeedsDisplay();
}

int UISegmentedControl::segmentAtPoint(Point point) const {
    if (!pointInside(point) || titles_.empty()) return kNoSegment;
    const double width = bounds().size.width / static_cast<double>(titles_.size());
    const int index = static_cast<int>(std::floor((point.x - bounds().minX()) / width));
    return holds(index) ? index : kNoSegment;
}

void UISegmentedControl::endTracking(const UITouch& touch) {
    const int index = segmentAtPoint(touch.locationInView(this));
    if (index == kNoSegment || (index == selected_ && !momentary_)) return;
    selected_ = momentary_ ? kNoSegment : index;
    setNeedsDisplay();
    sendActionsForControlEvents(valueChanged);
}

}  // namespace quenta

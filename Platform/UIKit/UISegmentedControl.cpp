/*
 * Lays out, draws and tracks touches for a row of segments whose width comes from dividing the
 * bounds by the number of titles, in drawing and in hit testing alike. A lifted touch goes through
 * segmentAtPoint, changes selected_, asks for a redraw and then sends valueChanged. The setter and
 * the touch path both keep selected_ at a valid index or kNoSegment, so drawing can simply compare
 * it with the index at hand.
 */
#include "Platform/UIKit/UISegmentedControl.h"

#include <cmath>

#include "Platform/UIKit/Canvas.h"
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
    // No titles must return here, as the next line divides by their number. With three segments
    // across 300 points a touch at 150 gives 1.5 and so segment 1; a quotient that rounds up to 3
    // at the right edge is caught by holds().
    if (!pointInside(point) || titles_.empty()) return kNoSegment;
    const double width = bounds().size.width / static_cast<double>(titles_.size());
    const int index = static_cast<int>(std::floor((point.x - bounds().minX()) / width));
    return holds(index) ? index : kNoSegment;
}

namespace {
constexpr double kCornerRadius = 5;
constexpr UIColor kTintColour{0.16, 0.4, 0.7, 1};
const UIFont kSegmentTitleFont = UIFont::boldSystemFontOfSize(13);
}  // namespace

void UISegmentedControl::drawContent(Canvas& canvas) const {
    const Rect box = bounds();
    canvas.fillRoundedRect(box, kCornerRadius, UIColor::white(1));
    const double width = titles_.empty() ? 0 : box.size.width / static_cast<double>(titles_.size());
    for (int index = 0; index < numberOfSegments(); ++index) {
        const Rect segment{{box.minX() + width * index, box.minY()}, {width, box.size.height}};
        const bool selected = index == selected_;
        if (selected) {
            canvas.save();
            // The fill is a square-cornered rectangle, so the clip is what rounds its outer
            // corners when the first or last segment is selected.
            canvas.clipToRoundedRect(box, kCornerRadius);
            canvas.fillRoundedRect(segment, 0, kTintColour);
            canvas.restore();
        }
        if (index > 0) canvas.fillRoundedRect({segment.origin, {1, segment.size.height}}, 0, kTintColour);
        drawTextLine(canvas, titles_[static_cast<size_t>(index)],
                     {kSegmentTitleFont, selected ? UIColor::white(1) : kTintColour, UITextAlignment::center, UILineBreakMode::tailTruncation},
                     segment);
    }
    canvas.strokeRoundedRect(box, kCornerRadius, 1, kTintColour);
}

void UISegmentedControl::endTracking(const UITouch& touch) {
    const int index = segmentAtPoint(touch.locationInView(this));
    if (index == kNoSegment || (index == selected_ && !momentary_)) return;
    selected_ = momentary_ ? kNoSegment : index;
    setNeedsDisplay();
    sendActionsForControlEvents(valueChanged);
}

}  // namespace quenta

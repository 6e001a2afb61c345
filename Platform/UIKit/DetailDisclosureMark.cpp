/*
 * Draws a filled circle of fixed size in the middle of a box, with a bold glyph on top.
 */
#include "Platform/UIKit/DetailDisclosureMark.h"

namespace quenta {

namespace {
constexpr UIColor kCircleColour{0.15, 0.45, 0.85, 1};
constexpr UIColor kPressedCircleColour{0.1, 0.3, 0.6, 1};
}  // namespace

void drawDetailDisclosureMark(Canvas& canvas, Rect box, bool pressed) {
    const Point middle = box.center();
    const double side = kDetailDisclosureSide;
    const Rect circle{{middle.x - side / 2, middle.y - side / 2}, {side, side}};
    canvas.fillRoundedRect(circle, side / 2, pressed ? kPressedCircleColour : kCircleColour);
    // The text is laid out in the circle, not the caller's box, so the glyph keeps its place in
    // the mark whatever the box's size.
    drawTextLine(canvas, "›", {UIFont::boldSystemFontOfSize(20), UIColor::white(1), UITextAlignment::center, UILineBreakMode::clip},
                 circle);
}

}  // namespace quenta

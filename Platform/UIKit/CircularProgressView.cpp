/*
 * Draws a progress ring with a filled disc inside it, centred in the largest square that fits the
 * bounds.
 */
#include "Platform/UIKit/CircularProgressView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Canvas.h"

namespace quenta {

void CircularProgressView::setProgress(double progress) {
    // NaN is caught first because std::clamp would pass it through.
    progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void CircularProgressView::drawContent(Canvas& canvas) const {
    const double side = std::min(bounds().size.width, bounds().size.height);
    if (side <= 0) return;
    const Rect ring{{(bounds().size.width - side) / 2, (bounds().size.height - side) / 2}, {side, side}};
    const UIColor colour = UIColor::white(1, 0.9);
    canvas.strokeRoundedRect(ring, side / 2, std::max(1.0, side / 16), colour);
    // On a side of 32 the ring is 2 wide and the full disc 24 across, leaving a gap of 2 all
    // round; at half progress the disc is 12.
    const double disc = (side - 2 * std::max(1.0, side / 8)) * progress_;
    if (disc <= 0) return;
    const Point middle = ring.center();
    canvas.fillRoundedRect({{middle.x - disc / 2, middle.y - disc / 2}, {disc, disc}}, disc / 2, colour);
}

}  // namespace quenta

/*
 * Stores progress as a fraction from 0 to 1 and draws it as a filled bar over a full-width track;
 * the style only picks the track's colour.
 */
#include "Platform/UIKit/UIProgressView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Canvas.h"

namespace quenta {

UIProgressView::UIProgressView(Style style, Rect frame) : UIView(frame), style_(style) {}

void UIProgressView::setProgressViewStyle(Style style) {
    style_ = style;
    setNeedsDisplay();
}

void UIProgressView::setProgress(double progress, bool) {
    // std::clamp would pass NaN through, and it would then reach the width of the filled part.
    progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

namespace {
constexpr UIColor kTrackColour{0.85, 0.85, 0.87, 1};
constexpr UIColor kBarTrackColour{0.35, 0.35, 0.38, 1};
constexpr UIColor kDoneColour{0.0, 0.5, 0.92, 1};
}  // namespace

void UIProgressView::drawContent(Canvas& canvas) const {
    const Rect track = bounds();
    const double radius = track.size.height / 2;
    canvas.fillRoundedRect(track, radius, style_ == Style::bar ? kBarTrackColour : kTrackColour);
    // At progress 0.25 a track 200 wide is filled for 50.
    canvas.fillRoundedRect({track.origin, {track.size.width * progress_, track.size.height}}, radius, kDoneColour);
}

}  // namespace quenta

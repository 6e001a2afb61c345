#include "Platform/UIKit/UIProgressView.h"

#include <algorithm>
#include <cmath>

namespace quenta {

UIProgressView::UIProgressView(Style style, Rect frame) : UIView(frame), style_(style) {}

void UIProgressView::setProgressViewStyle(Style style) {
    style_ = style;
    setNeedsDisplay();
}

void UIProgressView::setProgress(double progress, bool) {
    progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

}  // namespace quenta

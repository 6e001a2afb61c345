/*
 * Holds one process-wide screen record whose size and scale are read and written under a single
 * mutex, so a reader on another thread never sees a half-written rectangle.
 */
#include "Platform/UIKit/UIScreen.h"

#include <cmath>

namespace quenta {

UIScreen& UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

double UIScreen::scale() const {
    std::lock_guard lock(mutex_);
    return scale_;
}

Rect UIScreen::bounds() const {
    std::lock_guard lock(mutex_);
    return bounds_;
}

void UIScreen::setScale(double scale) {
    std::lock_guard lock(mutex_);
    // NaN fails this test too, so the old scale stays.
    if (scale > 0) scale_ = scale;
}

void UIScreen::setBounds(Rect bounds) {
    std::lock_guard lock(mutex_);
    const auto finite = [](double value) { return std::isfinite(value) ? value : 0; };
    bounds_ = {{finite(bounds.origin.x), finite(bounds.origin.y)}, bounds.size.sanitized()};
}

Size UIScreen::currentModeSize() const {
    std::lock_guard lock(mutex_);
    // Reads the fields directly: calling bounds() or scale() here would lock the non-recursive
    // mutex twice.
    return {bounds_.size.width * scale_, bounds_.size.height * scale_};
}

void UIScreen::reset() {
    std::lock_guard lock(mutex_);
    scale_ = kDefaultScale;
    bounds_ = kDefaultBounds;
}

}  // namespace quenta

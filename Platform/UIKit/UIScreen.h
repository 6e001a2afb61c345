#pragma once

#include <mutex>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

// The screen the program draws for: its size in points and its pixels per point. Headless, so
// both are settings; the defaults are those of the phones the screens were laid out for.
class UIScreen {
public:
    static constexpr double kDefaultScale = 2;
    // The two phone screens the layouts are made for (3.5 and 4 inches), in points.
    static constexpr Size kSmallScreenSize{320, 480};
    static constexpr Size kTallScreenSize{320, 568};
    static constexpr Rect kDefaultBounds{{0, 0}, kSmallScreenSize};

    static UIScreen& mainScreen();

    double scale() const;
    Rect bounds() const;
    void setScale(double scale);  // ignored unless positive
    void setBounds(Rect bounds);  // negative or NaN extents read as 0
    // The screen's size in pixels (its size in points times the scale): 640 × 1136 on the tall one.
    Size currentModeSize() const;
    void reset();  // back to the defaults (tests)

private:
    UIScreen() = default;

    mutable std::mutex mutex_;
    double scale_ = kDefaultScale;
    Rect bounds_ = kDefaultBounds;
};

}  // namespace quenta

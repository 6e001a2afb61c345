#pragma once

#include <mutex>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

// The screen the program draws for: its size in points and its pixels per point. Headless, so
// both are settings; the defaults are those of the phones the screens were laid out for.
class UIScreen {
public:
    static constexpr double kDefaultScale = 2;
    static constexpr Rect kDefaultBounds{{0, 0}, {320, 480}};

    static UIScreen& mainScreen();

    double scale() const;
    Rect bounds() const;
    void setScale(double scale);  // ignored unless positive
    void setBounds(Rect bounds);
    void reset();  // back to the defaults (tests)

private:
    UIScreen() = default;

    mutable std::mutex mutex_;
    double scale_ = kDefaultScale;
    Rect bounds_ = kDefaultBounds;
};

}  // namespace quenta

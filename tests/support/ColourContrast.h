#pragma once

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIColor.h"

namespace quenta::test {

// The colour as seen over a white screen.
inline UIColor overWhite(UIColor colour) {
    const auto mix = [&](double channel) { return channel * colour.alpha + (1 - colour.alpha); };
    return {mix(colour.red), mix(colour.green), mix(colour.blue), 1};
}

// Relative luminance and contrast ratio as the web content accessibility guidelines define them;
// 4.5 is the least contrast at which text reads.
inline double luminance(UIColor colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

inline double contrast(UIColor a, UIColor b) {
    const double la = luminance(overWhite(a)), lb = luminance(overWhite(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadableContrast = 4.5;

}  // namespace quenta::test

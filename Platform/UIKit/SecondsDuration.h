#pragma once

#include <chrono>
#include <cmath>

#include "Platform/Foundation/Clock.h"

namespace quenta {

// Seconds as the screens give them (doubles) as a clock duration; negative or NaN read as 0.
inline Duration secondsDuration(double seconds) {
    const double safe = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(safe));
}

}  // namespace quenta

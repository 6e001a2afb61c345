#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "Platform/Foundation/Clock.h"

namespace quenta {

// A point in wall time, as the system's records and screens pass it around.
using Date = std::chrono::system_clock::time_point;

// The widest span of wire times a Date holds with a year to spare on each side (a Date counts
// nanoseconds: about the years 1678 to 2261), so that arithmetic around a date cannot overflow.
constexpr int64_t kLatestDateMillis =
    std::chrono::duration_cast<std::chrono::milliseconds>(Date::duration::max()).count() - int64_t{366} * 24 * 3600 * 1000;

// A wire time as a Date; a time beyond what a Date holds (the network may send anything) is read
// as the nearest one it holds.
inline Date dateFromMillis(int64_t millis) {
    return Date(std::chrono::milliseconds(std::clamp(millis, -kLatestDateMillis, kLatestDateMillis)));
}

// Now, by the process clock (a manual clock in tests).
inline Date dateNow() { return dateFromMillis(Clock::current()->wallMillis()); }

}  // namespace quenta

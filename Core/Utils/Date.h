#pragma once

#include <chrono>
#include <cstdint>

#include "Platform/Foundation/Clock.h"

namespace quenta {

// A point in wall time, as the system's records and screens pass it around.
using Date = std::chrono::system_clock::time_point;

inline Date dateFromMillis(int64_t millis) { return Date(std::chrono::milliseconds(millis)); }

// Now, by the process clock (a manual clock in tests).
inline Date dateNow() { return dateFromMillis(Clock::current()->wallMillis()); }

}  // namespace quenta

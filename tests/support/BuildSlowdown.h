#pragma once

#include <chrono>

namespace quenta {

// How many times slower this build runs a program than the plain build does: a sanitizer build
// stretches every wall-time bound a test puts on a child program by it, while the plain build keeps
// its bound as written.
inline constexpr int kBuildSlowdown = QUENTA_BUILD_SLOWDOWN;

// `bound` as this build can keep it.
template <typename Rep, typename Period>
constexpr std::chrono::duration<Rep, Period> inThisBuild(std::chrono::duration<Rep, Period> bound) {
    return bound * kBuildSlowdown;
}

}  // namespace quenta

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quenta {

// How a pending request is resent: it is written at once, again after the first and after the
// second interval (in seconds), and fails with "timeout" when the third has passed. An interval of
// 0 or less ends the resending there and the request fails at that point.
using ResendTable = std::array<int32_t, 3>;

namespace ResendTables {
// Writes at 0, 25 and 40 s, "timeout" at 60 s.
constexpr ResendTable kDefault = {25, 15, 20};
// Writes at 0, 3 and 6 s, "timeout" at 20 s.
constexpr ResendTable kTokenLogin = {3, 3, 14};
// One write, "timeout" at 60 s: a chat message written again after a lost answer (or on the
// connection that replaced a dropped one) would reach its recipients twice.
constexpr ResendTable kSendMessage = {60, -1, -1};
// One write, "timeout" at 120 s.
constexpr ResendTable kDownload = {120, -1, -1};

// One write; 120 s for a packed request under 400 KiB, else 120 s per whole 200 KiB of it.
constexpr ResendTable upload(size_t packedLength) {
    const size_t seconds = packedLength < 409600 ? 120 : packedLength / 204800 * 120;
    return {static_cast<int32_t>(seconds), -1, -1};
}
}  // namespace ResendTables

}  // namespace quenta

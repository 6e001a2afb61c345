#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace quenta::ReplyStatus {

// The code a reply reads as when its "stateCode" cannot be read exactly.
inline constexpr uint32_t kUnreadableStateCode = static_cast<uint32_t>(-1);

// The status code of a reply body (an object, or any other value that reads as an empty body):
// 0 when "stateCode" is absent or null; the code when it is an integer, an integral number or the
// whole text of an integer that fits the 32-bit field (-2^31 .. 2^32-1); otherwise
// kUnreadableStateCode, so a code that cannot be read exactly is a failure, never a success.
uint32_t stateCode(const nlohmann::json& body);

}  // namespace quenta::ReplyStatus

#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quenta::UuidText {

// The 16 bytes in the upper-case text form of a UUID: 8-4-4-4-12 hexadecimal digits.
std::string of(std::span<const uint8_t, 16> bytes);

}  // namespace quenta::UuidText

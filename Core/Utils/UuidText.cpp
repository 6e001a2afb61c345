/*
 * Formats the bytes in array order, with no byte swapping, into a buffer on the stack.
 */
#include "Core/Utils/UuidText.h"

#include <cstdio>

namespace quenta::UuidText {

std::string of(std::span<const uint8_t, 16> bytes) {
    // 32 digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace quenta::UuidText

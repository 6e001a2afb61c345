/*
 * Converts between bytes and hex text in both directions; toHex writes lowercase without
 * separators, which fromHex reads back to the same bytes.
 */
#pragma once

#include <string>
#include <string_view>

#include "Platform/Foundation/Bytes.h"

namespace quenta::test {

// Bytes from hex digits; spaces and line breaks between them are ignored.
inline Bytes fromHex(std::string_view hex) {
    Bytes bytes;
    // Holds the first digit of a pair, or -1 between pairs. For "4a" it becomes 4, then 4 << 4 |
    // 10 gives 0x4a.
    int high = -1;
    for (const char c : hex) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return bytes;
}

inline std::string toHex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace quenta::test

#pragma once

#include <cstdint>
#include <string>

namespace quenta::LittleEndian {

// Appends the value's bytes, least significant first, as the WAV format stores numbers.
inline void append16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void append32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline int16_t read16(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace quenta::LittleEndian

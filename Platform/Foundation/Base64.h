#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Bytes.h"

namespace quenta::Base64 {

// Standard Base64 (RFC 4648, "+/" alphabet, "=" padding).
std::string encode(const uint8_t* data, size_t size);
inline std::string encode(const Bytes& bytes) { return encode(bytes.data(), bytes.size()); }
inline std::string encode(std::string_view text) {
    return encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Decodes, skipping line breaks and other white space; padding may be left out. Any other character
// outside the alphabet, or a length that cannot be Base64, gives no value.
std::optional<Bytes> decode(std::string_view text);

}  // namespace quenta::Base64

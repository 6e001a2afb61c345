/*
 * Escapes text byte by byte, so a character of several UTF-8 bytes becomes several escapes.
 */
#include "Platform/Foundation/URLQuery.h"

namespace quenta::URLQuery {

std::string percentEscape(std::string_view text, std::string_view kept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric =
            (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (alphanumeric || kept.find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            // High half first, then low: byte 0xC3 gives "%C3". The unsigned type keeps both
            // indexes within 0 to 15, also where char is signed.
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace quenta::URLQuery

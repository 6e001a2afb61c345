/*
 * Turns bytes into "%XX" escapes and back. Both escaping functions share one loop and differ in
 * the punctuation they keep; "%" is kept by neither, so replacePercentEscapes() restores the
 * original text, while escaping twice turns "%20" into "%2520".
 */
#include "Platform/Foundation/PercentEscapes.h"

#include <optional>

namespace quenta::PercentEscapes {

namespace {
std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Escapes every byte but letters, digits and the characters of `kept`.
std::string escapeAllBut(std::string_view text, std::string_view kept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // A plain char may be signed; as unsigned, the byte 0xC3 shifts to 12, a valid index that
        // gives 'C'.
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (alphanumeric || kept.find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace

std::string escapeURL(std::string_view text) { return escapeAllBut(text, "-_.~:/?="); }

std::string escapeQueryValue(std::string_view value) { return escapeAllBut(value, "-_.~"); }

std::string replacePercentEscapes(std::string_view text) {
    std::string replaced;
    replaced.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape cut off at the end, such as "%4", fails this test and is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const auto high = hexDigit(text[i + 1]);
            const auto low = hexDigit(text[i + 2]);
            if (high && low) {
                replaced += static_cast<char>(*high * 16 + *low);
                // Steps over both digits, so decoded text is not decoded again: "%2541" becomes
                // "%41".
                i += 2;
                continue;
            }
        }
        replaced += text[i];
    }
    return replaced;
}

}  // namespace quenta::PercentEscapes

/*
 * Reads the text in one forward pass: white space, a sign, then digits gathered as an unsigned
 * magnitude, which is clamped before the sign is put back.
 */
#include "Core/Model/LeadingInteger.h"

#include <limits>

namespace quenta::LeadingInteger {

int64_t parse(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Accumulate the magnitude as unsigned, so the most negative value is reached exactly.
    const uint64_t limit = negative ? uint64_t{1} << 63 : uint64_t{std::numeric_limits<int64_t>::max()};
    uint64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const unsigned digit = static_cast<unsigned>(text[at] - '0');
        // Tests magnitude * 10 + digit > limit without overflowing: with limit 9223372036854775807
        // and magnitude 922337203685477580, digit 7 still fits and digit 8 clamps.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return static_cast<int64_t>(magnitude);
    // Negating 2^63 as int64_t would overflow, so the minimum is returned directly.
    return magnitude == (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min()
                                            : -static_cast<int64_t>(magnitude);
}

}  // namespace quenta::LeadingInteger

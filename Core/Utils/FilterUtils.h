#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quenta {

// Checks that forms and records apply to typed text. Lengths count UTF-16 units; malformed UTF-8
// reads as U+FFFD.
class FilterUtils {
public:
    // True when the POSIX extended regular expression matches somewhere in the text. With `groups`,
    // appends one text per group of the pattern: the matched part, or the empty text for a group
    // that took no part. False when the pattern does not compile or does not match.
    static bool matches(std::string_view pattern, std::string_view text, std::vector<std::string>* groups = nullptr);
    // True for a text that is empty after trimming white space and line breaks.
    static bool isWhiteSpaceString(std::string_view text);
    // True when the display length exceeds the limit: L + (B - L) / 2 for L UTF-16 units and B UTF-8
    // bytes, so an ASCII character counts 1 and a Chinese one 2.
    static bool overInputLength(std::string_view text, int64_t maxLength);
    // True when the UTF-8 bytes exceed the UTF-16 units by at least 2 (one Chinese character does).
    static bool isChineseString(std::string_view text);
    // True for the empty text and for a text of the digits 0-9 only.
    static bool filterNumberString(std::string_view text);
    // True when the text contains an ASCII letter or digit.
    static bool filterCharacterString(std::string_view text);
    static bool validateEmail(std::string_view text);
    // The text without its ASCII characters that are neither letters nor digits.
    static std::string filterNormalCharacterString(std::string_view text);
    // True for a text of at least 11 characters that does not begin with "0".
    static bool isMobileNumber(std::string_view text);
    // True when the text is the stored login mobile number.
    static bool isMyMobileNumber(std::string_view text);
};

}  // namespace quenta

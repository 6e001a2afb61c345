/*
 * Checks and filters typed text by regular expression, by length and by character class. The
 * length checks share one pass that counts UTF-16 units and UTF-8 bytes together, and the pattern
 * checks go through matches, which switches the thread's locale for the duration of the call. Only
 * isMyMobileNumber depends on stored settings.
 */
#include "Core/Utils/FilterUtils.h"

#include <locale.h>
#include <regex.h>

#include <algorithm>

#include "Core/Utils/HVSettings.h"
#include "Core/Utils/UnicodeText.h"

namespace quenta {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetterOrDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Regular expressions read the text as UTF-8 characters, whatever the process locale: "." takes a
// whole Chinese character. Without a UTF-8 locale they read bytes.
class Utf8Locale {
public:
    // uselocale changes the calling thread only and returns the locale it replaces. A null
    // previous_ means nothing was switched, so the destructor restores nothing.
    Utf8Locale() : previous_(utf8() ? uselocale(utf8()) : nullptr) {}
    ~Utf8Locale() {
        if (previous_) uselocale(previous_);
    }

private:
    static locale_t utf8() {
        // Created once and kept for the life of the process, since threads may be using it at the
        // same time.
        static const locale_t locale = newlocale(LC_CTYPE_MASK | LC_COLLATE_MASK, "C.UTF-8", nullptr);
        return locale;
    }
    locale_t previous_;
};

struct Lengths {
    int64_t utf16Units = 0;
    int64_t utf8Bytes = 0;
};

Lengths lengthsOf(std::string_view text) {
    Lengths lengths;
    for (std::size_t offset = 0; offset < text.size();) {
        // Advances offset past the character read, which is what ends the loop.
        const char32_t c = UnicodeText::nextCodePoint(text, offset);
        lengths.utf16Units += static_cast<int64_t>(UnicodeText::utf16Units(c));
        lengths.utf8Bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return lengths;
}

}  // namespace

bool FilterUtils::matches(std::string_view pattern, std::string_view text, std::vector<std::string>* groups) {
    // regcomp reads a C string and would silently compile only the part before the NUL.
    if (pattern.find('\0') != std::string_view::npos) return false;
    // Must outlive both regcomp and regexec, so that pattern and text are read under the same
    // character rules.
    const Utf8Locale locale;
    regex_t expression;
    if (regcomp(&expression, std::string(pattern).c_str(), REG_EXTENDED) != 0) return false;
    // Slot 0 takes the whole match and slots 1 to re_nsub the groups, which is why the copying
    // loop starts at 1.
    std::vector<regmatch_t> found(expression.re_nsub + 1);
    found[0].rm_so = 0;  // REG_STARTEND: the whole text, NUL bytes included
    found[0].rm_eo = static_cast<regoff_t>(text.size());
    const std::string subject(text);
    const bool matched = regexec(&expression, subject.c_str(), found.size(), found.data(), REG_STARTEND) == 0;
    if (matched && groups) {
        for (std::size_t group = 1; group < found.size(); ++group) {
            const regmatch_t& part = found[group];
            // A group that took no part has offset -1. The others are repaired because a match
            // made byte by byte can cut a character in two.
            groups->push_back(part.rm_so < 0 || part.rm_eo < part.rm_so
                                  ? std::string()
                                  : UnicodeText::repaired(std::string_view(subject).substr(
                                        static_cast<std::size_t>(part.rm_so), static_cast<std::size_t>(part.rm_eo - part.rm_so))));
        }
    }
    regfree(&expression);
    return matched;
}

bool FilterUtils::isWhiteSpaceString(std::string_view text) { return UnicodeText::trimmed(text).empty(); }

bool FilterUtils::overInputLength(std::string_view text, int64_t maxLength) {
    const Lengths lengths = lengthsOf(text);
    // "中文ab" has 4 units and 8 bytes: 4 + (8 - 4) / 2 = 6, so it fits a limit of 6 and exceeds 5.
    return maxLength < lengths.utf16Units + (lengths.utf8Bytes - lengths.utf16Units) / 2;
}

bool FilterUtils::isChineseString(std::string_view text) {
    const Lengths lengths = lengthsOf(text);
    // "中" gives 3 - 1 = 2 and passes; a single "é" gives 2 - 1 = 1 and does not.
    return lengths.utf8Bytes - lengths.utf16Units >= 2;
}

bool FilterUtils::filterNumberString(std::string_view text) { return std::all_of(text.begin(), text.end(), isAsciiDigit); }

bool FilterUtils::filterCharacterString(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return isAsciiLetterOrDigit(static_cast<unsigned char>(c)); });
}

bool FilterUtils::validateEmail(std::string_view text) {
    return matches("^[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}$", text);
}

std::string FilterUtils::filterNormalCharacterString(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t c = UnicodeText::nextCodePoint(text, offset);
        // "a-b 中!" becomes "ab中". Malformed input is kept as U+FFFD, which is above 0x80.
        if (c >= 0x80 || isAsciiLetterOrDigit(c)) UnicodeText::appendUtf8(kept, c);
    }
    return kept;
}

bool FilterUtils::isMobileNumber(std::string_view text) {
    return UnicodeText::utf16Length(text) >= 11 && !text.starts_with('0');
}

bool FilterUtils::isMyMobileNumber(std::string_view text) {
    const std::string mine = HVSettings::getInstance()->loginMobileNumber();
    // Without the first test an empty text would match when no number is stored.
    return !mine.empty() && mine == text;
}

}  // namespace quenta

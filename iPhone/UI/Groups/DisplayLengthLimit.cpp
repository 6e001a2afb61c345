/*
 * Judges an edit by building the whole resulting text and, if that is too long, by refilling the
 * replacement one code point at a time.
 */
#include "iPhone/UI/Groups/DisplayLengthLimit.h"

#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/UnicodeText.h"

namespace quenta::DisplayLengthLimit {

Verdict judge(std::string_view current, TextRange range, std::string_view replacement, int64_t maxLength) {
    // The range counts UTF-16 units while the text is UTF-8, so both ends are converted to byte
    // offsets.
    const size_t start = UnicodeText::utf16Prefix(current, range.location).size();
    const size_t end = UnicodeText::utf16Prefix(current, range.end()).size();
    const std::string_view before = current.substr(0, start);
    const std::string_view after = current.substr(end);
    std::string whole(before);
    whole.append(replacement).append(after);
    if (!FilterUtils::overInputLength(whole, maxLength)) return {};

    // Adds the replacement a character at a time until the text would be too long.
    std::string kept(before);
    size_t offset = 0;
    while (offset < replacement.size()) {
        const size_t from = offset;
        UnicodeText::nextCodePoint(replacement, offset);
        std::string longer = kept;
        longer.append(replacement.substr(from, offset - from));
        // The tail counts in each trial: with "ab", limit 5 and "中文" appended, "ab中" measures 4
        // and stays, the next would make 6.
        if (FilterUtils::overInputLength(longer + std::string(after), maxLength)) break;
        kept = std::move(longer);
    }
    if (kept.size() == before.size()) return {false, std::nullopt};
    return {false, kept.append(after)};
}

}  // namespace quenta::DisplayLengthLimit

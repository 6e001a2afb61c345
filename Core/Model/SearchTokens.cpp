/*
 * Cuts a name into lower-case search tokens in one pass over its code points. Characters gather in
 * a run until a separator or a Chinese character ends it; the latter also adds its own pinyin.
 */
#include "Core/Model/SearchTokens.h"

#include <unicode/uchar.h>

#include "Core/Utils/ChineseToPinyin.h"
#include "Core/Utils/UnicodeText.h"

namespace quenta::SearchTokens {

namespace {

bool isSeparator(char32_t codePoint) {
    return UnicodeText::isWhitespaceOrNewline(codePoint) || u_ispunct(static_cast<UChar32>(codePoint));
}

}  // namespace

// U+0800 is the first code point of three UTF-8 bytes, so kana, Hangul and emoji count too.
bool isChineseCharacter(char32_t codePoint) { return codePoint >= 0x800; }

std::vector<std::string> fromName(std::string_view name) {
    std::vector<std::string> tokens;
    std::string run;
    const auto endRun = [&] {
        if (!run.empty()) tokens.push_back(UnicodeText::lowercased(run));
        run.clear();
    };
    for (size_t offset = 0; offset < name.size();) {
        const size_t start = offset;
        const char32_t codePoint = UnicodeText::nextCodePoint(name, offset);
        const std::string_view character = name.substr(start, offset - start);
        // Tested first because Chinese punctuation such as U+3002 also lies above 0x800 and would
        // otherwise be looked up as pinyin.
        if (isSeparator(codePoint)) {
            endRun();
        } else if (isChineseCharacter(codePoint)) {
            endRun();
            const std::string pinyin = ChineseToPinyin::pinyinFromChiniseString(character);
            if (!pinyin.empty()) tokens.push_back(UnicodeText::lowercased(pinyin));
        } else {
            run += character;
        }
    }
    endRun();
    return tokens;
}

}  // namespace quenta::SearchTokens

/*
 * Walks UTF-8 text one code point at a time and looks each one up in the pinyin tables, with a
 * small ASCII-only helper giving both results the same upper case whatever the locale.
 */
#include "Core/Utils/ChineseToPinyin.h"

#include "Core/Utils/PinyinTables.h"
#include "Core/Utils/UnicodeText.h"

namespace quenta {

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string ChineseToPinyin::pinyinFromChiniseString(std::string_view text) {
    std::string pinyin;
    pinyin.reserve(text.size() * 2);
    // No increment here: nextCodePoint moves offset past the character it reads.
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t c = UnicodeText::nextCodePoint(text, offset);
        if (c < 0x80) {
            pinyin += upper(static_cast<char>(c));
        } else {
            pinyin += PinyinTables::syllableOf(c);
        }
    }
    return pinyin;
}

char ChineseToPinyin::sortSectionTitle(std::string_view text) {
    if (text.empty()) return '#';
    std::size_t offset = 0;
    return upper(PinyinTables::hanziFirstLetter(UnicodeText::nextCodePoint(text, offset)));
}

}  // namespace quenta

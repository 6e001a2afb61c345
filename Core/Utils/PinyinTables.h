#pragma once

#include <string_view>

namespace quenta {

// The pinyin tables generated from Unihan (Resources/Pinyin): GB2312 codes to syllables and
// ideographs to the first letter of their pinyin.
namespace PinyinTables {

// The syllable (upper case, no tone, ü written u) of a GB2312 area-position code
// ((first byte - 160) * 100 + second byte - 160), or the empty text.
std::string_view gb2312PinyinSyllable(int code);
// The area-position code of a GB2312 hanzi, 0 for any other code point.
int gb2312Code(char32_t codePoint);
// gb2312PinyinSyllable(gb2312Code(codePoint)), by a direct table.
std::string_view syllableOf(char32_t codePoint);
// The lower-case first letter of an ideograph of U+4E00..U+9FA5; an ASCII character itself; '#'
// for any other character.
char hanziFirstLetter(char32_t codePoint);

}  // namespace PinyinTables

}  // namespace quenta

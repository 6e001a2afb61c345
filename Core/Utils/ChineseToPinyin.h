#pragma once

#include <string>
#include <string_view>

namespace quenta {

// The pinyin form of a text and the section letter of a name.
class ChineseToPinyin {
public:
    // ASCII characters stay (lower-case letters become upper case), each GB2312 hanzi becomes its
    // syllable (重庆ab gives ZHONGQINGAB), every other character adds nothing. Empty for the
    // empty text.
    static std::string pinyinFromChiniseString(std::string_view text);

    // '#' for the empty text; an ASCII letter in upper case; otherwise the first letter of the
    // first ideograph's pinyin in upper case, or the first character itself when it is another
    // ASCII character ('#' for any other).
    static char sortSectionTitle(std::string_view text);
};

}  // namespace quenta

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "Core/Utils/ChineseToPinyin.h"
#include "Core/Utils/PinyinTables.h"

namespace quenta {
namespace {

using PinyinTables::gb2312PinyinSyllable;

// GB2312 arranges level 1 by pinyin: each syllable owns one run of codes.
TEST(PinyinTablesTest, Level1RangesFollowTheGB2312Arrangement) {
    struct Range {
        int first, last;
        std::string_view syllable;
    };
    const Range ranges[] = {{1601, 1602, "A"},   {1603, 1615, "AI"},  {1616, 1624, "AN"},   {1625, 1627, "ANG"},
                            {1628, 1636, "AO"},  {5566, 5573, "ZU"},  {5574, 5575, "ZUAN"}, {5576, 5579, "ZUI"},
                            {5580, 5581, "ZUN"}, {5582, 5589, "ZUO"}};
    for (const Range& range : ranges) {
        for (int code = range.first; code <= range.last; ++code) EXPECT_EQ(gb2312PinyinSyllable(code), range.syllable) << code;
    }
    EXPECT_EQ(gb2312PinyinSyllable(1637), "BA");
    EXPECT_EQ(gb2312PinyinSyllable(5565), "ZOU");
}

TEST(PinyinTablesTest, Level2ListAndCodesOutsideTheTables) {
    for (int code : {5601, 5927, 6680}) EXPECT_EQ(gb2312PinyinSyllable(code), "CHU") << code;
    for (int code : {5603, 5685}) EXPECT_EQ(gb2312PinyinSyllable(code), "WU") << code;
    EXPECT_EQ(gb2312PinyinSyllable(6328), "M");   // 呒
    EXPECT_EQ(gb2312PinyinSyllable(6437), "N");   // 嗯
    // The readings lü and nü act as one syllable each.
    for (int code : {6744, 7321, 7586, 7989, 8158}) EXPECT_EQ(gb2312PinyinSyllable(code), "LU") << code;
    for (int code : {7704, 7847, 8412}) EXPECT_EQ(gb2312PinyinSyllable(code), "NU") << code;
    // Symbols, the unused end of area 55, codes past level 2 and nonsense give nothing.
    for (int code : {0, 101, 1600, 1695, 5590, 5594, 8795, 8801, -5, 100000}) EXPECT_EQ(gb2312PinyinSyllable(code), "") << code;
}

TEST(PinyinTablesTest, UnicodeToGB2312Codes) {
    EXPECT_EQ(PinyinTables::gb2312Code(U'啊'), 1601);
    EXPECT_EQ(PinyinTables::gb2312Code(U'座'), 5589);
    EXPECT_EQ(PinyinTables::gb2312Code(U'亍'), 5601);
    EXPECT_EQ(PinyinTables::gb2312Code(U'镕'), 0);  // GBK only
    EXPECT_EQ(PinyinTables::gb2312Code(U'A'), 0);
    EXPECT_EQ(PinyinTables::syllableOf(U'重'), "ZHONG");
    EXPECT_EQ(PinyinTables::syllableOf(U'😀'), "");
}

TEST(PinyinTablesTest, FirstLetterTable) {
    std::string start;
    for (char32_t unit = 0x4E00; unit <= 0x4E0F; ++unit) start += PinyinTables::hanziFirstLetter(unit);
    EXPECT_EQ(start, "ydkqsxnwzssxjbym");
    for (char32_t unit = 0x4E00; unit <= 0x9FA5; ++unit) {
        const char letter = PinyinTables::hanziFirstLetter(unit);
        ASSERT_TRUE(letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v') << int(unit);
    }
    EXPECT_EQ(PinyinTables::hanziFirstLetter(U'曾'), 'c');  // the character's usual reading
    EXPECT_EQ(PinyinTables::hanziFirstLetter(U'单'), 'd');
    EXPECT_EQ(PinyinTables::hanziFirstLetter(U'张'), 'z');
    EXPECT_EQ(PinyinTables::hanziFirstLetter(U'7'), '7');
    EXPECT_EQ(PinyinTables::hanziFirstLetter(U'ş'), '#');  // not whatever its low byte spells
    EXPECT_EQ(PinyinTables::hanziFirstLetter(U'\uFF21'), '#');
}

TEST(ChineseToPinyinTest, PinyinForm) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"重庆ab", "ZHONGQINGAB"},
        {"重庆", "ZHONGQING"},
        {"b1!", "B1!"},
        {"张三 Li", "ZHANGSAN LI"},
        {"朱镕基", "ZHUJI"},          // 镕 lies outside GB2312 and adds nothing, not its trail byte
        {"Ａ，好😀", "HAO"},         // full-width symbols of GB2312 and emoji add nothing
        {"", ""},
        {"\xFF\xE9\x87" "a", "A"},   // malformed UTF-8 adds nothing
        {"\xED\xA0\x80z", "Z"},      // an encoded lone surrogate adds nothing
    };
    for (const auto& [text, pinyin] : cases) EXPECT_EQ(ChineseToPinyin::pinyinFromChiniseString(text), pinyin) << text;
}

TEST(ChineseToPinyinTest, SortSectionTitle) {
    const std::pair<std::string_view, char> cases[] = {
        {"", '#'},   {"bob", 'B'}, {"Bob", 'B'}, {"张三", 'Z'}, {"1abc", '1'}, {"#x", '#'},
        {"曾", 'C'}, {"Émile", '#'}, {"😀", '#'}, {"\xFF", '#'},
    };
    for (const auto& [text, title] : cases) EXPECT_EQ(ChineseToPinyin::sortSectionTitle(text), title) << text;
}

}  // namespace
}  // namespace quenta

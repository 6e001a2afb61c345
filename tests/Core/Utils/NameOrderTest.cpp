/*
 * Checks the order and the search of names that mix Chinese, Latin letters, digits and symbols.
 * The first half covers the section number of a name, the comparison and the sort, which must
 * agree with each other and work from several threads. The second half covers splitting a text
 * into pinyin tokens and finding names by them. One table of search cases serves two tests, once
 * through the one-call search and once through tokens kept per name, and both must give the same
 * answers.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/HalvoCompare.h"
#include "Core/Utils/PinyinSearch.h"
#include "Core/Utils/Utils.h"

namespace quenta {
namespace {

// Sections run from 0 for a to 25 for z, and 26 takes the rest: digits, symbols, accented letters,
// emoji, malformed bytes and the empty name. 解缙 is read with x, so it gets 23. 未命名 goes to 26
// although its first character is read with w.
TEST(SectionIndexTest, SurnamesUnnamedAndOtherNames) {
    const std::pair<std::string_view, int> cases[] = {
        {"曾小贤", 25}, {"单雄信", 18}, {"解缙", 23}, {"仇英", 16}, {"朴树", 15},   // surname readings, not
        {"查良镛", 25}, {"能静", 13},   {"乐嘉", 24}, {"张三", 25}, {"曾经", 25},  // the table's c, d, j ...
        {"Alice", 0},   {"alice", 0},   {"zoe", 25},  {"一", 24},   {"未命名", 26},
        {"未命名2", 26}, {"", 26},       {"#tag", 26}, {"9527", 26}, {"Émile", 26},
        {"😀", 26},      {"\xFF", 26},
    };
    for (const auto& [name, section] : cases) EXPECT_EQ(Utils::sequeueOfFirstLetter(name), section) << name;
}

// A name that starts with a Chinese character in the sorted range gets its pinyin letter put in
// front, which lets it sort among Latin names: 仇英 becomes "q仇英". Other names shown here come back
// unchanged.
TEST(NameOrderTest, HalvoStringsAndStartClasses) {
    EXPECT_EQ(HalvoCompare::getHalvoString("一"), "一");  // U+4E00 lies outside the sorted range
    EXPECT_EQ(HalvoCompare::getHalvoString("仇英"), "q仇英");
    EXPECT_EQ(HalvoCompare::getHalvoString("张三"), "z张三");
    EXPECT_EQ(HalvoCompare::getHalvoString("bob"), "bob");
    EXPECT_EQ(HalvoCompare::getHalvoString(""), "");
    EXPECT_TRUE(HalvoCompare::startwithnumber("1a"));
    EXPECT_TRUE(HalvoCompare::startwithchar("张"));
    EXPECT_TRUE(HalvoCompare::startwithchar("Z"));
    EXPECT_TRUE(HalvoCompare::startwithSpecial(""));
    EXPECT_TRUE(HalvoCompare::startwithSpecial("#"));
    // Having no letter in this order, 一 counts as special here, although the section index above
    // files it under y, 24.
    EXPECT_TRUE(HalvoCompare::startwithSpecial("一"));
    EXPECT_FALSE(HalvoCompare::startwithSpecial("1"));
}

TEST(NameOrderTest, GroupsThenLettersThenNumbersByValue) {
    // Latin and Chinese names mix by letter, then come names starting with a digit, then symbols,
    // and 未命名 last. Digits compare by value, so 陈2号 precedes 陈10号 although "1" sorts before "2" as
    // text.
    const std::vector<std::string> expected = {
        "b先生", "Bob", "陈2号", "陈10号", "张三", "张四", "Zoe", "2号", "10号", "#乐队", "未命名",
    };
    std::vector<std::string> names = expected;
    std::reverse(names.begin(), names.end());
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return HalvoCompare::localizedHalvoCompare(a, b) < 0; });
    EXPECT_EQ(names, expected);

    // Reversed again, since the first sort left the names in order; sortNames must reach the same
    // result as the comparison.
    std::reverse(names.begin(), names.end());
    HalvoCompare::sortNames(names);
    EXPECT_EQ(names, expected);

    // The sign gives the order: 1 puts the first name later. The last two lines swap one pair and
    // must give opposite signs.
    EXPECT_EQ(HalvoCompare::localizedHalvoCompare("未命名", "未命名"), 0);
    EXPECT_EQ(HalvoCompare::localizedHalvoCompare("未命名", "#"), 1);
    EXPECT_EQ(HalvoCompare::localizedHalvoCompare("1", "张"), 1);
    EXPECT_EQ(HalvoCompare::localizedHalvoCompare("张", "1"), -1);
}

TEST(NameOrderTest, SeveralThreadsSortAtOnce) {
    const std::vector<std::string> expected = {"Bob", "陈2号", "陈10号", "张三", "2号", "#乐队", "未命名"};
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    // Each thread writes only its own element and just reads expected. The vector has its full
    // size before the first thread starts, so the references stay valid.
    for (auto& result : results) {
        threads.emplace_back([&expected, &result] {
            for (int round = 0; round < 50; ++round) {
                // Refilled in reverse each round, or all rounds after the first would sort a
                // sorted list.
                result.assign(expected.rbegin(), expected.rend());
                HalvoCompare::sortNames(result);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST(NameOrderTest, FiveNamesOfEveryGroup) {
    // One name from each group. The first character decides: "3com" goes with the numbers and "#1"
    // with the symbols.
    std::vector<std::string> names = {"未命名", "#1", "3com", "张飞", "bert"};
    HalvoCompare::sortNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"bert", "张飞", "3com", "#1", "未命名"}));
}

TEST(PinyinSearchTest, TokensOfAText) {
    // Characters are read one by one, so 重 gives "zhong" even in 重庆. A run of Latin letters makes
    // one lower-case token, and other characters only separate.
    EXPECT_EQ(Utils::makePinYinArrayForString("重庆 Li-Ming"), (std::vector<std::string>{"zhong", "qing", "li", "ming"}));
    EXPECT_EQ(Utils::makePinYinArrayForString("ABC,d"), (std::vector<std::string>{"abc", "d"}));
    EXPECT_TRUE(Utils::makePinYinArrayForString("").empty());
    EXPECT_TRUE(Utils::makePinYinArrayForString("😀\xFF").empty());
}

struct SearchCase {
    std::string_view name, key;
    bool found;
};

// A key may take a syllable's initial or more of it, in the name's order: "zhangs" is zhang + s
// and "zsa" is z + sa, but "sz" is reversed and the x of "zsx" matches nothing. A key can also lie
// inside the text or the pinyin, as "0013" and "ang" do. An empty key finds nothing.
constexpr SearchCase kSearchCases[] = {
    {"张三", "zs", true},      {"张三", "zhangs", true},  {"张三", "zsa", true},
    {"张三", "ang", true},     {"张三", "ZS", true},      {"张三", "sz", false},
    {"张三", "三", true},      {"张三", "zsx", false},    {"李 重庆", "lzq", true},
    {"李 重庆", "lizhongq", true}, {"Li Ming", "lm", true}, {"Li Ming", "iming", true},
    {"13800138000", "0013", true}, {"13800138000", "zs", false}, {"张三", "", false},
    {"", "zs", false},         {"\xFF张三", "zs", true},   {"张三", "\xFF", false},
    {"Émile Zola", "ÉMILE", true}, {"Émile Zola", "ez", true}, {"Émile Zola", "ze", false},
};

TEST(PinyinSearchTest, KeysFindNamesByPinyinInitialsAndText) {
    for (const SearchCase& c : kSearchCases) {
        EXPECT_EQ(Utils::isHasInCapital(c.name, c.key), c.found) << c.name << " / " << c.key;
    }
}

// A list keeps each name's tokens and matches every keystroke's key against them.
TEST(PinyinSearchTest, NamesTokenisedOnceAnswerEveryKeyAsTheOneCallSearch) {
    std::vector<PinyinSearch::Name> names;
    for (const SearchCase& c : kSearchCases) names.emplace_back(c.name);
    // Tries every key on every name, 21 × 21 = 441 pairs, so combinations the table does not list
    // are compared too.
    for (const SearchCase& c : kSearchCases) {
        const PinyinSearch search(c.key);
        for (const PinyinSearch::Name& name : names) {
            EXPECT_EQ(search.finds(name), Utils::isHasInCapital(name.text(), c.key)) << name.text() << " / " << c.key;
        }
    }
}

TEST(PinyinSearchTest, TextTests) {
    EXPECT_TRUE(Utils::rangeOfToStringFromBegin("张三丰", "张三"));
    EXPECT_FALSE(Utils::rangeOfToStringFromBegin("张三丰", "三"));
    // An empty prefix counts as not found, whereas the two character tests below accept an empty
    // text.
    EXPECT_FALSE(Utils::rangeOfToStringFromBegin("张三丰", ""));
    EXPECT_TRUE(Utils::isWhitespace(" \t\u3000"));
    EXPECT_TRUE(Utils::isWhitespace(""));
    EXPECT_FALSE(Utils::isWhitespace(" \n"));  // a line break is not white space here
    EXPECT_TRUE(Utils::IsSeparatedCharacter("，。 -!\n"));
    EXPECT_TRUE(Utils::IsSeparatedCharacter(""));
    EXPECT_FALSE(Utils::IsSeparatedCharacter(", a"));
}

}  // namespace
}  // namespace quenta

#include "Core/Model/PinyinMatch.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

using Tokens = std::vector<std::string>;

TEST(PinyinMatchTest, SpellsTheTokensInOrder) {
    const Tokens tokens{"zhang", "san", "feng"};
    struct Case {
        const char* keyword;
        bool matches;
    };
    const Case cases[] = {
        {"zsf", true}, {"sf", true}, {"zhangsf", true}, {"zhangsanfeng", true}, {"zsfeng", true},
        {"zhangsa", true}, {"sanf", true}, {"zf", true}, {"zhangfeng", true}, {"f", true},
        {"fz", false}, {"zhangsanfengx", false}, {"zhx", false}, {"zzz", false}, {"zhangzhang", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PinyinMatch::matches(tokens, c.keyword), c.matches) << c.keyword;
    EXPECT_FALSE(PinyinMatch::matches({}, "a"));
}

TEST(PinyinMatchTest, RetriesAWholeTokenMatchByItsInitial) {
    // "an" taken whole leaves "ng", which "ang" does not begin; by its initial "a" the rest is "ang".
    EXPECT_TRUE(PinyinMatch::matches({"an", "ang"}, "aang"));
    // Non-Latin runs compare by character, not by byte.
    EXPECT_TRUE(PinyinMatch::matches({"émile", "zola"}, "éz"));
    EXPECT_FALSE(PinyinMatch::matches({"émile"}, "è"));
}

TEST(PinyinMatchTest, ManyAlikeTokensStayFast) {
    // Every token matches whole and by its initial alike: without remembering failed states the
    // search would try 2^40 ways.
    const Tokens tokens(40, "a");
    EXPECT_FALSE(PinyinMatch::matches(tokens, std::string(39, 'a') + "b"));
    EXPECT_TRUE(PinyinMatch::matches(tokens, std::string(40, 'a')));
    EXPECT_FALSE(PinyinMatch::matches(tokens, std::string(41, 'a')));
}

}  // namespace
}  // namespace quenta

#include "iPhone/UI/Login/PasswordRule.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

constexpr const char* kLength = "密码长度不符合要求，密码的长度最少为6个字符，最长不得超过14个字符。";

std::string refused(const std::string& character) { return "密码中不能含有字符' " + character + " '，请重新设置密码。"; }

TEST(PasswordRuleTest, LengthInUtf16UnitsThenTheFirstCharacterOutsideTheSet) {
    struct Case {
        const char* password;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"", "密码不能为空"},
        {"abcde", kLength},
        {"abcdef", std::nullopt},
        {"abcdefghijklmn", std::nullopt},
        {"abcdefghijklmno", kLength},
        {"~!@#$%^&*?()[]", std::nullopt},
        {"{}<>_-+=|.,:;`", std::nullopt},
        {"/\\abc\u201D\u2019", std::nullopt},  // the typographic quotes are in the set
        {"abc def", refused(" ")},                // a space is named
        {"abc'def", refused("'")},                // the ASCII apostrophe is not, U+2019 is
        {"abc\"def", refused("\"")},
        {"ab中cdef", refused("中")},
        {"ab\u00E9c d", refused("\u00E9")},       // the first one outside the set
        {"a b", kLength},                         // length before characters
        {"密码密码密码密码密码密码密码密码", kLength},
        // A character outside the basic plane is two units and is named whole.
        {"abcd\U0001F600", refused("\U0001F600")},
        {"abcdefghijklm\U0001F600", kLength},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordRule::check(c.password), c.message) << c.password;
}

TEST(PasswordRuleTest, ANewPasswordTypedTwiceIsComparedBeforeTheRule) {
    EXPECT_EQ(PasswordRule::checkNewPassword("", "abc"), "密码不能为空");
    EXPECT_EQ(PasswordRule::checkNewPassword("abc", ""), "确认密码不能为空");
    EXPECT_EQ(PasswordRule::checkNewPassword("a b", "a c"), "两次输入的密码不一致");
    EXPECT_EQ(PasswordRule::checkNewPassword("a b", "a b"), kLength);
    EXPECT_EQ(PasswordRule::checkNewPassword("good-one", "good-one"), std::nullopt);
}

}  // namespace
}  // namespace quenta

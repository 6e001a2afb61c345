/*
 * Pins down how text is measured, cut, decoded, repaired and compared when it is handled as UTF-8
 * but sometimes limited in UTF-16 units. The tests call free functions with literals and share no
 * state. Two rules run through them: a cut never splits a character, and malformed bytes turn into
 * replacement characters instead of failing the call.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "Core/Utils/UnicodeText.h"

namespace quenta {
namespace {

using namespace UnicodeText;

TEST(UnicodeTextTest, Utf16LengthAndCutsKeepCharactersWhole) {
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("张三"), 2u);
    EXPECT_EQ(utf16Length("a😀"), 3u);  // a surrogate pair counts two units

    // "a" takes one unit and the emoji two, so a limit of 2 leaves one unit that cannot be used
    // and the result stays "a"; only a limit of 3 lets the emoji in.
    EXPECT_EQ(utf16Prefix("a😀b", 1), "a");    // not half of the pair
    EXPECT_EQ(utf16Prefix("a😀b", 2), "a");
    EXPECT_EQ(utf16Prefix("a😀b", 3), "a😀");
    EXPECT_EQ(utf16Prefix("张三李", 2), "张三");  // never inside a UTF-8 sequence
    EXPECT_EQ(utf16Prefix("张三", 10), "张三");
    EXPECT_EQ(utf16Prefix("张三", 0), "");

    // Each of these Chinese characters is three bytes long, so 5 bytes hold one of them and the
    // two spare bytes are dropped. The emoji needs four bytes, one more than is left after "a".
    EXPECT_EQ(utf8Prefix("张三", 5), "张");  // bytes: never inside a sequence
    EXPECT_EQ(utf8Prefix("张三", 6), "张三");
    EXPECT_EQ(utf8Prefix("ab张", 4), "ab");
    EXPECT_EQ(utf8Prefix("a😀", 4), "a");
    EXPECT_EQ(utf8Prefix("张", 0), "");
}

TEST(UnicodeTextTest, MalformedInputReadsAsReplacementCharacters) {
    const std::string_view malformed[] = {
        "\xFF",              // never a UTF-8 byte
        "\xE5\xBC",          // truncated sequence
        "\xC0\xAF",          // overlong '/'
        "\xED\xA0\x80",      // encoded lone surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
    };
    for (std::string_view text : malformed) {
        EXPECT_FALSE(isValidUtf8(text)) << testing::PrintToString(text);
        const std::u32string decoded = toCodePoints(text);
        // Without this check an empty result would pass the loop below, which would then compare
        // nothing.
        ASSERT_FALSE(decoded.empty());
        for (char32_t c : decoded) EXPECT_EQ(c, kReplacement);
    }
    // The literal is split because a hex escape takes as many hex digits as follow, and "b" is
    // one.
    EXPECT_EQ(toCodePoints("a\xE5\xBC" "b"), (std::u32string{U'a', kReplacement, U'b'}));
    EXPECT_TRUE(isValidUtf8("张三😀"));
    EXPECT_EQ(fromUtf16(u"a\xD800" "b"), "a\uFFFD" "b");  // lone high surrogate
    EXPECT_EQ(fromUtf16(u"\xDC00"), "\uFFFD");             // lone low surrogate
    EXPECT_EQ(fromUtf16(toUtf16("张😀")), "张😀");
}

// A received text keeps its readable characters: each maximal malformed part, and only it,
// becomes one U+FFFD.
TEST(UnicodeTextTest, RepairedTextReplacesOnlyTheBadSequences) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::string_view text;
    };
    // The count of U+FFFD follows the longest valid beginning. E4 BD could still become a
    // character, so the pair gives one; after ED no A0 may follow, so ED, A0 and 80 give one each.
    // The NUL case passes its length of 3, since a plain literal would end at the NUL.
    const Case cases[] = {
        {"a lone surrogate in CESU-8 between characters", "\xE4\xB8\xAD\xED\xA0\x80\xE6\x96\x87", "中\uFFFD\uFFFD\uFFFD文"},
        {"a surrogate pair in CESU-8", "a\xED\xA0\xBD\xED\xB8\x80" "b", "a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD" "b"},
        {"a lone low surrogate", "\xED\xB0\x80!", "\uFFFD\uFFFD\uFFFD!"},
        {"a stray continuation byte", "ab\x80" "c", "ab\uFFFD" "c"},
        {"a sequence cut by an ASCII byte", "\xE4\xBD" "A\xFF", "\uFFFD" "A\uFFFD"},
        {"a sequence cut by the end", "好\xE5\xBC", "好\uFFFD"},
        {"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes that never occur", "\xFE\xFF", "\uFFFD\uFFFD"},
        {"a NUL byte is a character", std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
        {"valid text is kept as it is", "张三😀", "张三😀"},
    };
    for (const Case& c : cases) {
        const std::string text = repaired(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_TRUE(isValidUtf8(text)) << c.name;
    }
}

TEST(UnicodeTextTest, TrimmingAndLetterCase) {
    EXPECT_EQ(trimmed(" \t\n 张 三\u3000\r\n"), "张 三");  // the ideographic space is white space
    EXPECT_EQ(trimmed(" \n "), "");
    EXPECT_EQ(lowercased("ÀBC张"), "àbc张");
    EXPECT_EQ(uppercased("àbc"), "ÀBC");
    EXPECT_TRUE(containsIgnoringCase("Zhang San", "NG S"));
    EXPECT_TRUE(startsWithIgnoringCase("Émile", "éM"));
    EXPECT_FALSE(startsWithIgnoringCase("Em", "Emi"));
}

}  // namespace
}  // namespace quenta

/*
 * Checks text layout against a fixed metric in which a character's width depends only on the font
 * size and on whether it is narrow or wide. One table compares the measured box for each text,
 * constraint and line break mode, and a second asks the measurer for the caret position before a
 * byte offset in a 40-wide layout. The last test uses longer texts whose line counts follow from
 * simple division. Box and caret must agree on where lines break, so a change to the wrapping
 * rules touches both tables.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Platform/UIKit/TextMeasurer.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using TextMeasurerTest = test::ScreenTest;

// The largest finite double, given as a height so that no line is dropped. Cases about cutting by
// height pass a small height instead.
constexpr double kUnlimited = std::numeric_limits<double>::max();

struct MeasureCase {
    // Printed when the comparison fails, because the loop runs all rows in one test.
    const char* name;
    std::string text;
    double fontSize;
    Size constraint;
    UILineBreakMode mode;
    // The width of the widest line, without a space at a break, and the line count times the line
    // height.
    Size expected;
};

// Font 10: narrow character 5 wide, wide character 10, line 12 high; font 15: line round(18) = 18.
TEST_F(TextMeasurerTest, SizesFollowTheDeterministicMetric) {
    // A height limit rounds down to whole lines: 30 / 12 gives 2 lines, so 24, but a height of 1
    // still leaves one line. Each invalid or truncated byte counts as one narrow character: the
    // six bytes in that row give 6 * 5 = 30.
    const MeasureCase cases[] = {
        {"empty", "", 10, {100, kUnlimited}, UILineBreakMode::wordWrap, {0, 0}},
        {"one line", "hello", 10, {100, kUnlimited}, UILineBreakMode::wordWrap, {25, 12}},
        {"line height rounds", "ab", 15, {100, kUnlimited}, UILineBreakMode::wordWrap, {15, 18}},
        {"cjk is wide", "你好", 10, {100, kUnlimited}, UILineBreakMode::wordWrap, {20, 12}},
        {"cjk and latin mix", "ok你好ok", 10, {100, kUnlimited}, UILineBreakMode::wordWrap, {40, 12}},
        // "hello world" is 55 wide; at 40 it breaks after the space, which takes no width.
        {"wraps at a space", "hello world", 10, {40, kUnlimited}, UILineBreakMode::wordWrap, {25, 24}},
        {"exact fit stays on one line", "hello world", 10, {55, kUnlimited}, UILineBreakMode::wordWrap, {55, 12}},
        {"word longer than the width", "abcdefghij", 10, {20, kUnlimited}, UILineBreakMode::wordWrap, {20, 36}},
        {"character wrap fills lines", "abc defgh", 10, {30, kUnlimited}, UILineBreakMode::characterWrap, {30, 24}},
        {"word wrap keeps the word whole", "abc defgh", 10, {30, kUnlimited}, UILineBreakMode::wordWrap, {25, 24}},
        {"cjk breaks between characters", "你好你好你", 10, {25, kUnlimited}, UILineBreakMode::wordWrap, {20, 36}},
        {"newlines start lines", "ab\n\ncde", 10, {100, kUnlimited}, UILineBreakMode::wordWrap, {15, 36}},
        {"height keeps whole lines", "aa bb cc dd", 10, {10, 30}, UILineBreakMode::tailTruncation, {10, 24}},
        {"at least one line", "aa bb", 10, {10, 1}, UILineBreakMode::clip, {10, 12}},
        {"invalid utf-8 reads as narrow replacements", "a\xff\xc3(\xe4\xbd", 10, {100, kUnlimited},
         UILineBreakMode::wordWrap, {30, 12}},
        {"zero width puts a character per line", "abc", 10, {0, kUnlimited}, UILineBreakMode::wordWrap, {5, 36}},
        {"nan constraint reads as zero", "ab", 10, {std::numeric_limits<double>::quiet_NaN(), kUnlimited},
         UILineBreakMode::wordWrap, {5, 24}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeWithFont(c.text, UIFont::systemFontOfSize(c.fontSize), c.constraint, c.mode), c.expected) << c.name;
    }
}

// The caret before a byte stands where the layout puts that character: a word that moves to the
// next line takes the caret with it.
TEST_F(TextMeasurerTest, TheCaretStandsWhereTheLaidOutTextPutsTheNextCharacter) {
    struct Case {
        const char* name;
        std::string text;
        // Counted in bytes, not characters: each of the two wide characters before "ok" takes 3
        // bytes in UTF-8, so 6 lies just after them. An offset past the end gives the same caret
        // as the end.
        size_t offset;
        UILineBreakMode mode;
        Point expected;
    } const cases[] = {
        {"start", "hello", 0, UILineBreakMode::wordWrap, {0, 0}},
        {"inside a line", "hello", 2, UILineBreakMode::wordWrap, {10, 0}},
        {"end", "hello", 5, UILineBreakMode::wordWrap, {25, 0}},
        {"past the end", "hello", 99, UILineBreakMode::wordWrap, {25, 0}},
        {"after wide characters", "你好ok", 6, UILineBreakMode::wordWrap, {20, 0}},
        {"before a space", "ab cdefgh", 2, UILineBreakMode::wordWrap, {10, 0}},
        // "cdefgh" (30) does not fit after "ab " in 40: the whole word goes to the second line.
        {"before a wrapped word", "ab cdefgh", 3, UILineBreakMode::wordWrap, {0, 12}},
        {"inside a wrapped word", "ab cdefgh", 5, UILineBreakMode::wordWrap, {10, 12}},
        {"after a wrapped word", "ab cdefgh", 9, UILineBreakMode::wordWrap, {30, 12}},
        {"character wrap fills the line first", "ab cdefgh", 9, UILineBreakMode::characterWrap, {5, 12}},
        {"a word longer than a line breaks inside", "abcdefghijk", 9, UILineBreakMode::wordWrap, {5, 12}},
        {"a wide character that does not fit", "abcdefg你", 7, UILineBreakMode::wordWrap, {0, 12}},
        {"after a line break", "ab\ncd", 3, UILineBreakMode::wordWrap, {0, 12}},
        {"at the end after a line break", "ab\n", 3, UILineBreakMode::wordWrap, {0, 12}},
    };
    const auto& measurer = TextMeasurer::current();
    for (const auto& c : cases) {
        // At size 10 a 40-wide line holds 8 narrow characters. In "abcdefghijk" byte 9 is thus the
        // second character of line two, at x = 5. After "abcdefg" (35) a wide character would
        // reach 45, so it moves down and the caret goes with it.
        EXPECT_EQ(measurer.caretPosition(c.text, UIFont::systemFontOfSize(10), 40, c.mode, c.offset), c.expected) << c.name;
    }
}

TEST_F(TextMeasurerTest, LongTextWrapsIntoTheExpectedNumberOfLines) {
    // 2,000 characters in words of 9 letters and a space, 50 wide together: a 200-wide line holds
    // 4 words, 195 wide as the space at the break takes no width.
    std::string text;
    for (int word = 0; word < 200; ++word) text += "abcdefghi ";
    // Four words with their spaces fill exactly 200, so 200 words make 50 lines.
    const Size size = sizeWithFont(text, UIFont::systemFontOfSize(10), {200, kUnlimited});
    EXPECT_EQ(size, (Size{195, 50 * 12}));

    std::string cjk;
    // No spaces here, so breaks fall between characters: 10 wide ones fill a 100-wide line, and
    // 2,000 make 200 lines.
    for (int i = 0; i < 2000; ++i) cjk += "字";
    EXPECT_EQ(sizeWithFont(cjk, UIFont::systemFontOfSize(10), {100, kUnlimited}), (Size{100, 200 * 12}));
}

}  // namespace
}  // namespace quenta

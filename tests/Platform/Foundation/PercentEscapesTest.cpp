/*
 * Tests two ways of percent-escaping and the way back. escapeURL() takes a whole address and keeps
 * the characters that give it its structure, while escapeQueryValue() takes one value and escapes
 * those too. replacePercentEscapes() turns escapes back into bytes.
 */
#include "Platform/Foundation/PercentEscapes.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

TEST(PercentEscapesTest, EscapeURLKeepsOnlyUnreservedCharactersAndTheURLSeparators) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // A plus sign is escaped because many servers read it as a space in a query. Text outside
    // ASCII is escaped byte by byte in UTF-8, so one Chinese character gives three escapes.
    for (const auto& c : std::vector<Case>{
             {"http://h:8080/b/pay?data=Ab/c+d==", "http://h:8080/b/pay?data=Ab/c%2Bd=="},
             {"-_.~:/?=azAZ09", "-_.~:/?=azAZ09"},
             {"!*'();@&+$,%#[]", "%21%2A%27%28%29%3B%40%26%2B%24%2C%25%23%5B%5D"},
             {" \"<>\\^`{|}", "%20%22%3C%3E%5C%5E%60%7B%7C%7D"},
             {"文", "%E6%96%87"},
         }) {
        EXPECT_EQ(PercentEscapes::escapeURL(c.text), c.escaped) << c.text;
    }
}

TEST(PercentEscapesTest, ReplacingEscapesUndoesEscapingAndLeavesBrokenEscapesAlone) {
    const std::string text = "file:///tmp/报告 (1).pdf?x=a+b&y=[2]%";
    // The text ends in a bare percent sign, which must itself be escaped to come back unchanged.
    EXPECT_EQ(PercentEscapes::replacePercentEscapes(PercentEscapes::escapeURL(text)), text);
    EXPECT_EQ(PercentEscapes::replacePercentEscapes("%e6%96%87%2f%2F"), "文//");
    EXPECT_EQ(PercentEscapes::replacePercentEscapes("100%"), "100%");
    EXPECT_EQ(PercentEscapes::replacePercentEscapes("%4"), "%4");
    // A broken escape is copied as it stands and reading goes on after it, so the valid %41 behind
    // it still becomes A.
    EXPECT_EQ(PercentEscapes::replacePercentEscapes("%zz%41"), "%zzA");
}

TEST(PercentEscapesTest, AQueryValueCannotEndItsParameterOrAddAnother) {
    const struct {
        const char* value;
        const char* escaped;
    } cases[] = {
        {"13900000001", "13900000001"},
        {"A-b_c.d~9", "A-b_c.d~9"},
        {"x&sessionId=evil", "x%26sessionId%3Devil"},
        {"a b#c?d/e+f%", "a%20b%23c%3Fd%2Fe%2Bf%25"},
        {"中", "%E4%B8%AD"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentEscapes::escapeQueryValue(c.value), c.escaped) << c.value;
}

}  // namespace
}  // namespace quenta

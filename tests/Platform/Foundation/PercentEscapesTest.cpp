#include "Platform/Foundation/PercentEscapes.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

TEST(PercentEscapesTest, EscapeURLKeepsOnlyUnreservedCharactersAndTheURLSeparators) {
    struct Case {
        std::string text;
        std::string escaped;
    };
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
    EXPECT_EQ(PercentEscapes::replacePercentEscapes(PercentEscapes::escapeURL(text)), text);
    EXPECT_EQ(PercentEscapes::replacePercentEscapes("%e6%96%87%2f%2F"), "文//");
    EXPECT_EQ(PercentEscapes::replacePercentEscapes("100%"), "100%");
    EXPECT_EQ(PercentEscapes::replacePercentEscapes("%4"), "%4");
    EXPECT_EQ(PercentEscapes::replacePercentEscapes("%zz%41"), "%zzA");
}

}  // namespace
}  // namespace quenta

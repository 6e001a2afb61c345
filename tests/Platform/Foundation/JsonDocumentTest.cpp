/*
 * Checks that JSON nested beyond a fixed depth is refused as a discarded value, while texts up to
 * that depth read the same as with the plain parser. The cases are built around
 * JsonDocument::kMaxDepth, so they follow the limit if it changes.
 */
#include "Platform/Foundation/JsonDocument.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quenta {
namespace {

// nested(2, "1") gives "[[1]]": depth counts the lists, and the text inside adds none of its own
// unless it holds brackets outside quotes.
std::string nested(size_t depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

TEST(JsonDocumentTest, TextsNestedDeeperThanTheLimitAreRefusedWhateverTheirSize) {
    struct Case {
        std::string name;
        std::string text;
        bool read;
    };
    const size_t limit = JsonDocument::kMaxDepth;
    const Case cases[] = {
        {"at the limit", nested(limit), true},
        {"one past the limit", nested(limit + 1), false},
        {"objects and lists mixed", R"({"a":)" + nested(limit - 1) + "}", true},
        {"objects and lists mixed, one too deep", R"({"a":)" + nested(limit) + "}", false},
        {"deep and huge", nested(100000), false},
        {"deep but cut short", std::string(100000, '{'), false},
        {"brackets inside texts do not count", nested(limit, "\"" + std::string(100, '[') + "\""), true},
        {"an escaped quote does not end the text", nested(2, R"("\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[")"), true},
        {"a text ending in an escaped backslash", nested(limit, R"("\\")"), true},
        {"not JSON", "{\"a\":", false},
    };
    for (const Case& c : cases) {
        const nlohmann::json value = JsonDocument::parse(c.text);
        EXPECT_EQ(!value.is_discarded(), c.read) << c.name;
        // The plain parser is called for accepted texts alone, so it does not meet the 100,000
        // levels.
        if (c.read) {
            EXPECT_EQ(value, nlohmann::json::parse(c.text)) << c.name;
        }
    }
}

}  // namespace
}  // namespace quenta

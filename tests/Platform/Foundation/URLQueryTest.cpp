/*
 * Checks that escaping a query value percent-encodes each UTF-8 byte outside letters, digits and
 * the marks - . _ ~, so & and = inside a value cannot start another parameter.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/URLQuery.h"

namespace quenta {
namespace {

TEST(URLQueryTest, AValueCannotEndItsParameterOrAddAnother) {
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
    for (const auto& c : cases) EXPECT_EQ(URLQuery::escapeValue(c.value), c.escaped) << c.value;
}

}  // namespace
}  // namespace quenta

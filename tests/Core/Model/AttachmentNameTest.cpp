/*
 * Checks that an attachment field is split at its last comma into file name and size, so that
 * commas inside the name survive.
 */
#include "Core/Model/AttachmentName.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

TEST(AttachmentNameTest, TheFileNameKeepsItsOwnCommasAndTheSizeFollowsTheLastOne) {
    struct Case {
        const char* field;
        AttachmentName parsed;
    };
    // Without a comma the size is unset; with a trailing comma it is set but empty.
    for (const auto& [field, parsed] : {
             Case{"报告.pdf,3MB", {"报告.pdf", "3MB"}},
             Case{"报告,终稿.txt,12.00B", {"报告,终稿.txt", "12.00B"}},
             Case{"a,b,c.doc,1.5K", {"a,b,c.doc", "1.5K"}},
             Case{"无逗号.txt", {"无逗号.txt", std::nullopt}},
             Case{"尾逗号,", {"尾逗号", ""}},
             Case{"", {"", std::nullopt}},
         }) {
        EXPECT_EQ(AttachmentName::parse(field), parsed) << field;
    }
}

}  // namespace
}  // namespace quenta

/*
 * Selects a row of the member table and checks that the detail screen on top holds that row's
 * member and the group's dialog id.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Groups/HVUIGroupMemberController.h"
#include "tests/iPhone/UI/Groups/GroupMemberTableTest.h"

namespace quenta::test {
namespace {

TEST_F(GroupMemberTableTest, ATapOpensTheMembersDetail) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto owner = open(id);
    // Row 1 is the person added to the group, as the login name below confirms.
    select(*owner->table, 1);
    advance(1s);
    const auto detail = std::dynamic_pointer_cast<HVUIGroupMemberController>(topController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->member());
    EXPECT_EQ(detail->member()->loginName(), "13700000001");
    EXPECT_EQ(detail->dialogID(), owner->group->converDialogID.value_or(""));
}

}  // namespace
}  // namespace quenta::test

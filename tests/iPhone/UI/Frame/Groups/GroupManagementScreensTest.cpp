/*
 * Opens a group's documents from its file table, once as a manager and once as an ordinary member,
 * and checks that only the manager may edit.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Groups/HVUIFileController.h"
#include "iPhone/UI/Shared/HVUIGroupFileListTableView.h"
#include "iPhone/UI/Shared/ScreenOpener.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

class GroupManagementScreensTest : public GroupScreenFixture {};

TEST_F(GroupManagementScreensTest, OnlyManagersOpenTheDocumentsWithEditing) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    for (const bool manager : {true, false}) {
        // Works on a copy, so the flag set next belongs to this pass alone.
        auto group = std::make_shared<HVModelMessageGroup>(*stored(id));
        group->selfIsManager = manager;
        auto table = std::make_shared<HVUIGroupFileListTableView>(Rect{0, 0, 320, 400}, group);
        table->setOpenScreen(pushingOn(topController()));
        // The table is in no screen here, so its delegate is called directly and the opener set
        // above does the pushing.
        table->tableDelegate()->didSelectRowAtIndexPath(*table, {0, 1});
        advance(1s);
        const auto documents = std::dynamic_pointer_cast<HVUIFileController>(topController());
        ASSERT_TRUE(documents);
        EXPECT_EQ(documents->canEdit(), manager);
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

}  // namespace
}  // namespace quenta::test

/*
 * Checks where taps on the conversation list lead. The first test opens four entries in turn and
 * expects a different controller type for each, and the second goes through the "+" menu to the
 * chooser and back. Both advance the clock by a second after a tap so that transitions finish
 * before top() or the menu is inspected.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/More/HVUISysMessageViewControllerV2.h"
#include "tests/iPhone/UI/Chat/Conversations/GroupListViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(GroupListViewControllerTest, ATapOpensTheScreenOfTheEntrysKind) {
    receive(kOther, "早", 4000);
    storeGroup(7, "项目组", 0, 3000);
    storeGroup(11, "微博群", 11, 2000);
    showList();
    // Pops to the root first so the entries can be opened one after another. The checks inside are
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    auto open = [&](const std::string& name) {
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
        EXPECT_TRUE(driver.selectRow(*list->tableView(), {0, rowOf(name)}));
        advance(1s);
        EXPECT_TRUE(top()->hidesBottomBarWhenPushed()) << name;
        // The row must be deselected once its screen has opened.
        EXPECT_FALSE(list->tableView()->indexPathForSelectedRow()) << name;
        return top();
    };
    const auto chat = std::dynamic_pointer_cast<HVUISingleChatDetailController>(open(kOther));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->msgList()->currMobile, kOther);
    const auto microblog = std::dynamic_pointer_cast<HVUIGroupWeiboController>(open("微博群"));
    ASSERT_TRUE(microblog);
    EXPECT_EQ(microblog->msgGroup()->msgGroupID, 11);
    const auto group = std::dynamic_pointer_cast<HVUIGroupChatDetailController>(open("项目组"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->msgGroup()->msgGroupID, 7);
    // The test stores no entry of this name itself; the list is expected to contain it anyway.
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUISysMessageViewControllerV2>(open("Quenta使")));
}

// Each entry of "+" opens the chooser; cancelling it leaves "+" opening the menu again.
TEST_F(GroupListViewControllerTest, ThePlusMenuOpensAgainAfterTheChooserOfAnyEntryIsCancelled) {
    showList();
    advance(1s);
    // The bar places "+" when the window lays out, as a frame drawn on screen would.
    const auto tapPlus = [&] {
        window->layoutIfNeeded();
        return driver.tap(*list->menuButton());
    };
    // Entry 1 is used again after entry 0, so a repeated choice is covered as well as a switch
    // between entries.
    for (size_t entry : {1u, 0u, 1u}) {
        ASSERT_TRUE(tapPlus()) << entry;
        advance(1s);
        const auto menu = list->topMenuView();
        ASSERT_TRUE(menu->isSelfShow()) << entry;
        ASSERT_TRUE(driver.tap(*menu->menuButtons()[entry])) << entry;
        advance(1s);
        const auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(top());
        ASSERT_TRUE(chooser) << entry;
        chooser->navigationItem().leftBarButtonItem()->tap();
        advance(1s);
        ASSERT_EQ(top(), list) << entry;
        EXPECT_FALSE(menu->isSelfShow()) << entry;
        EXPECT_FALSE(list->menuButton()->isSelected()) << entry;
        EXPECT_LE(menu->frame().maxY(), 0) << "hidden above the list, covering none of it: " << entry;
    }
    // Inside the loop, reopening is proved by the following round, so the last cancellation needs
    // this extra tap.
    ASSERT_TRUE(tapPlus());
    advance(1s);
    EXPECT_TRUE(list->topMenuView()->isSelfShow());
}

}  // namespace
}  // namespace quenta::test

/*
 * Opens the system message screen with one stored message and uses the menu that a long press on
 * its bubble brings up. Copying must put the message text on the pasteboard, and forwarding must
 * push the conversation chooser with the same message data.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "tests/iPhone/UI/More/HVUISysMessageViewControllerV2Test.h"

namespace quenta::test {
namespace {

TEST_F(HVUISysMessageViewControllerV2Test, TheBubbleMenuCopiesTheTextAndForwardsItThroughTheChooser) {
    HVSysMessageDataManager().insertSysMessages({sysMessage(1, "请转发 [微笑]", now())});
    open();
    auto& table = *screen->sysMessageTableView();
    const auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(table.cellForRowAtIndexPath({0, 0}));
    const auto bubble = std::dynamic_pointer_cast<HVChatCellViewForSys>(cell->chatCell());
    auto& menu = UIMenuController::sharedMenuController();
    // The menu is opened anew for each choice and its titles are compared in order first, so that
    // index 0 is sure to be copy and 1 forward.
    const auto choose = [&](const std::string& title) {
        ASSERT_TRUE(driver().longPress(*bubble->chatContentView()));
        const auto items = menu.visibleItems();
        std::vector<std::string> titles;
        for (const auto& item : items) titles.push_back(item.title);
        ASSERT_EQ(titles, (std::vector<std::string>{"复制", "转发"}));
        menu.chooseItem(title == "复制" ? 0 : 1);
    };
    choose("复制");
    // The face stays in its bracketed text form when copied, just as it was stored.
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "请转发 [微笑]");
    choose("转发");
    advance(1s);
    const auto chooser = std::dynamic_pointer_cast<HVUIChooseGroupConversationController>(topController());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
    EXPECT_EQ(chooser->chatData(), bubble->data());
}

}  // namespace
}  // namespace quenta::test

/*
 * Opens the conversation with kPeer and turns the geometry of its screen into a value that tests
 * can compare. layout() measures three edges from the live views, while reading(), onPanel() and
 * onKeyboard() compute the same edges from height, kBar and kPanel. A test moves the screen with
 * the helpers and compares the two. The chat and height they rest on are filled in by SetUp().
 */
#pragma once

#include <gtest/gtest.h>

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "iPhone/UI/Chat/HVImageProcessController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/JXBackspaceFriendlyTextView.h"
#include "iPhone/UI/CustomUIkit/NewPageControl.h"
#include "iPhone/UI/CustomUIkit/RQFaceData.h"
#include "iPhone/UI/Chat/HVFacePanel.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

// The fixture of the SingleChatPanels cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Chat that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

constexpr double kBar = HVUISingleChatDetailController::kInputBarHeight;
constexpr double kPanel = HVFacePanel::kHeight;

class SingleChatPanelsTest : public test::ConversationsFixture {
protected:
    void SetUp() override {
        showList();
        chat = std::make_shared<HVUISingleChatDetailController>();
        chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
        chat->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(chat, false);
        advance(1s);
        // Read once the push has settled. A test that resizes the view must update this too.
        height = chat->view()->bounds().size.height;
    }
    // (input bar top, table bottom, face panel top) in the screen's view.
    struct Layout {
        double barTop, tableBottom, panelTop;
        // Exact comparison of doubles, with no tolerance for rounding.
        bool operator==(const Layout&) const = default;
    };
    // Lets gtest print the edges by name when a comparison fails.
    friend std::ostream& operator<<(std::ostream& out, const Layout& l) {
        return out << "{bar " << l.barTop << ", table " << l.tableBottom << ", panel " << l.panelTop << "}";
    }
    Layout layout() const {
        const Rect table = chat->detailTableView()->frame();
        return {chat->msgTextField()->frame().origin.y, table.origin.y + table.size.height,
                chat->faceView()->frame().origin.y};
    }
    Layout reading() const { return {height - kBar, height - kBar, height}; }
    // The bar sits on top of the panel. With a height of 416, were the bar 40 and the panel 200
    // high, this would give 176, 176 and 216.
    Layout onPanel() const { return {height - kPanel - kBar, height - kPanel - kBar, height - kPanel}; }
    // The keyboard's frame is converted from window coordinates into the view's. The panel's top
    // stays at the bottom edge, out of sight.
    Layout onKeyboard() const {
        const Rect keyboard = chat->view()->convertRectFromView(UIKeyboard::frame(), nullptr).value_or(Rect{});
        return {keyboard.origin.y - kBar, keyboard.origin.y - kBar, height};
    }
    void keyboardUp() { chat->msgTextField()->becomeResponder(); }
    // A failed ASSERT_TRUE leaves only this helper; the test that called it goes on.
    void faceButton() { ASSERT_TRUE(driver.tap(*chat->msgTextField()->btnSelect())); }
    void touchTable() { ASSERT_TRUE(driver.tap(*chat->detailTableView())); }
    // Null when no view has the tag or the view is not a button.
    std::shared_ptr<UIButton> panelButton(int tag) const {
        return std::dynamic_pointer_cast<UIButton>(chat->faceView()->viewWithTag(tag));
    }

    std::shared_ptr<HVUISingleChatDetailController> chat;
    double height = 0;
};

}  // namespace quenta::test

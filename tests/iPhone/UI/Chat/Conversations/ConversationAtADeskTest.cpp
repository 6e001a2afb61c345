// The one-to-one conversation as the window at a desk drives it: a hardware keyboard that covers
// nothing, and the window's Return key.
#include <gtest/gtest.h>

#include "Platform/Host/ViewTreeInput.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/JXBackspaceFriendlyTextView.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Key = HostInput::EditingKey;

// Starts each case with the conversation with kPeer pushed over the list and its input bar focused
// by a tap, so a case can type at once. Keys and text go in through `input`, not through the
// driver's typing.
class ConversationAtADeskTest : public test::ConversationsFixture {
protected:
    void SetUp() override {
        // Chosen before the tap that focuses the bar, so that no on-screen keyboard comes up and
        // lifts it.
        UIKeyboard::shared().setKind(UIKeyboard::Kind::hardware);
        signIn();
        showList();
        chat = std::make_shared<HVUISingleChatDetailController>();
        chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
        chat->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(chat, false);
        // Background work and then the push get time to finish before the bar is fetched and
        // tapped. If the tap fails, the fatal check in SetUp keeps the case from running.
        settleBackgroundWork();
        advance(1s);
        bar = chat->msgTextField();
        ASSERT_TRUE(driver.tap(*bar->textViewContent()));
        advance(1s);
    }
    // A bar lifted by a keyboard would give a smaller value than the height of the chat's view.
    double barBottom() const { return bar->frame().maxY(); }

    ViewTreeInput input;
    std::shared_ptr<HVUISingleChatDetailController> chat;
    std::shared_ptr<HVFaceRichTextEditView> bar;
};

TEST_F(ConversationAtADeskTest, ReturnSendsWhileTheSendButtonIsEnabledAndShiftReturnBreaksTheLine) {
    const double bottom = chat->view()->bounds().size.height;
    ASSERT_TRUE(bar->isResponder());
    EXPECT_EQ(barBottom(), bottom) << "the focused bar stays at the bottom";

    input.editingKey(Key::returnKey, false);  // nothing to send: the line breaks, as in the editors
    EXPECT_TRUE(messages.sentMessages().empty());
    // Removes the line break the key has just put in; otherwise the message below would begin with
    // an empty line.
    bar->setMsgText("");

    input.insertText("第一行");
    // The second argument is the Shift key: the same key with true breaks the line and with false
    // sends.
    input.editingKey(Key::returnKey, true);
    input.insertText("第二行");
    EXPECT_EQ(bar->textViewContent()->text(), "第一行\n第二行");
    EXPECT_TRUE(messages.sentMessages().empty());

    input.editingKey(Key::returnKey, false);
    // Sending finishes in the background, so the store and the bar are checked only once the
    // service has the message.
    waitFor([&] { return messages.sentMessages().size() == 1; }, "the message at the service");
    const auto stored = storedWith(kPeer);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back()->msgText, "第一行\n第二行");
    EXPECT_EQ(bar->textViewContent()->text(), "") << "the bar is emptied as by the send button";
    EXPECT_TRUE(bar->isResponder()) << "and keeps the keyboard for the next message";
    EXPECT_EQ(barBottom(), bottom);
}

}  // namespace
}  // namespace quenta

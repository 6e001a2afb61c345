#include <gtest/gtest.h>

#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/JXBackspaceFriendlyTextView.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class ConversationRoundTripTest : public test::ConversationsFixture {
protected:
    // The conversation with `peer` opened by a tap on its row of the list.
    std::shared_ptr<HVUISingleChatDetailController> openFromList(const std::string& peer) {
        const auto names = rowNames();
        const auto row = std::find(names.begin(), names.end(), peer) - names.begin();
        EXPECT_TRUE(driver.selectRow(*list->tableView(), {0, static_cast<int>(row)})) << peer;
        advance(1s);
        return std::dynamic_pointer_cast<HVUISingleChatDetailController>(top());
    }
    std::string badgeOf(int row) {
        const auto cell = std::dynamic_pointer_cast<UITableCellContactWayListItems>(
            list->tableView()->cellForRowAtIndexPath({0, row}));
        return cell && !cell->newMsgBadge()->isHidden() ? cell->newMsgBadge()->textlbl()->text() : "";
    }
    std::string lastMessageOf(int row) {
        const auto cell = std::dynamic_pointer_cast<UITableCellContactWayListItems>(
            list->tableView()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->detailLabel()->text() : "";
    }
    // Types the text into the input bar and taps its send button.
    void send(HVUISingleChatDetailController& chat, const std::string& text) {
        const size_t before = messages.sentMessages().size();
        driver.typeText(*chat.msgTextField()->textViewContent(), text);
        ASSERT_TRUE(driver.tap(*chat.msgTextField()->btnSend()));
        waitFor([&] { return messages.sentMessages().size() == before + 1; }, "the message at the service");
        EXPECT_EQ(chat.msgTextField()->getSendMsgText(), "") << "the bar is emptied once the message is sent";
    }
    // Signs in as `mobile` and waits until its catch-up has stored the `count` messages with `peer`
    // and the list has been rebuilt from them.
    void switchToAndCatchUp(const std::string& mobile, const std::string& password, const std::string& peer,
                            size_t count) {
        switchTo(mobile, password);
        waitFor([&] { return storedWith(peer).size() == count; }, "the catch-up");
        settleBackgroundWork();
        advance(1s);
    }
    void leave(HVUISingleChatDetailController& chat) {
        chat.backToRootViewController();
        advance(1s);
    }
    static std::vector<std::string> texts(const HVUISingleChatDetailController& chat) {
        std::vector<std::string> found;
        for (const auto& message : chat.chatMsgArray()) found.push_back(message->msgText.value_or(""));
        return found;
    }
};

TEST_F(ConversationRoundTripTest, MessagesWrittenWhileThePeerIsOfflineReachItsListAndTheAnswerComesBack) {
    // A (kPeer) writes three messages to B (kMobile), who is not signed in.
    switchTo(kPeer, kPeerPassword);
    showList();
    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(std::string(kMobile)));
    chat->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(chat, false);
    advance(1s);
    for (const char* text : {"一", "二", "三"}) send(*chat, text);
    // A leaves once the three show as sent: an answer lost with the signing out would rightly
    // leave its message failed.
    waitFor(
        [&] {
            const auto stored = storedWith(kMobile);
            return stored.size() == 3 &&
                   std::all_of(stored.begin(), stored.end(), [](const auto& message) { return message->state == 0; });
        },
        "the three sent");
    leave(*chat);
    EXPECT_EQ(messages.keptFor(kMobile).size(), 3u);

    // B signs in: A's conversation comes first with three unread messages.
    switchToAndCatchUp(kMobile, kPassword, kPeer, 3);
    ASSERT_FALSE(rowNames().empty());
    EXPECT_EQ(rowNames().front(), kPeer);
    EXPECT_EQ(badgeOf(0), "3");
    EXPECT_EQ(lastMessageOf(0), "三");

    // Opening it shows the three and clears the badge; B answers.
    chat = openFromList(kPeer);
    ASSERT_TRUE(chat);
    waitFor([&] { return texts(*chat).size() == 3; }, "the stored messages");
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"一", "二", "三"}));
    send(*chat, "收到");
    waitFor([&] { return storedWith(kPeer).back()->state == 0; }, "the answer sent");
    leave(*chat);
    EXPECT_EQ(badgeOf(0), "");
    EXPECT_EQ(lastMessageOf(0), "收到");

    // A signs in again: the answer is in A's list and screen.
    switchToAndCatchUp(kPeer, kPeerPassword, kMobile, 4);
    ASSERT_FALSE(rowNames().empty());
    EXPECT_EQ(rowNames().front(), kMobile);
    EXPECT_EQ(lastMessageOf(0), "收到");
    EXPECT_EQ(badgeOf(0), "1");
    chat = openFromList(kMobile);
    ASSERT_TRUE(chat);
    waitFor([&] { return texts(*chat).size() == 4; }, "the stored messages");
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"一", "二", "三", "收到"}));
}

}  // namespace
}  // namespace quenta

#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/ReceivedMessageCheck.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// A text kept for the user while away that is too large to receive is not silently gone: its
// conversation shows a line in its place, between the texts that came with it.
class TooLargeTextLineTest : public test::ConversationsFixture {
protected:
    // A text of `size` random letters, which compression does not shrink.
    static std::string randomLetters(size_t size) {
        std::mt19937 random(7);
        std::string text(size, ' ');
        for (char& c : text) c = static_cast<char>('a' + random() % 26);
        return text;
    }

    // kPeer's message to the user as the service delivers it.
    static nlohmann::json peerText(int64_t id, const std::string& text) {
        return {{"messageType", 1},
                {"dialogId", kPeer},
                {"id", id},
                {"sendTime", 1000 + id},
                {"beenRead", 0},
                {"message", Base64::encode(std::string_view(text))},
                {"contactInfos", nlohmann::json::array({{{"value", kPeer}}})}};
    }

    // A text as it is compared: a long one by its size, so that a failure does not print it.
    static std::string shortened(const std::string& text) {
        return text.size() > 100 ? "a text of " + std::to_string(text.size()) + " bytes" : text;
    }

    // The texts of the rows of the conversation opened from the list's first row, once it shows
    // `count` (shortened).
    std::vector<std::string> openedRows(size_t count) {
        showList();
        advance(1s);
        EXPECT_TRUE(driver.selectRow(*list->tableView(), {0, 0}));
        advance(1s);
        const auto chat = std::dynamic_pointer_cast<HVUISingleChatDetailController>(top());
        EXPECT_TRUE(chat);
        std::vector<std::string> rows;
        if (!chat) return rows;
        waitFor([&] { return chat->chatMsgArray().size() == count; }, "the conversation's rows");
        for (const auto& message : chat->chatMsgArray()) {
            rows.push_back(shortened(message->chatData ? message->chatData->msgText : "?"));
        }
        return rows;
    }
};

TEST_F(TooLargeTextLineTest, TheConversationShowsALineForEachTextTooLargeAmongTheOthers) {
    const std::string big = randomLetters(4 * 1024 * 1024);
    const std::vector<std::string> texts = {"before", big, big, big, big, big, "after"};
    nlohmann::json commands = nlohmann::json::array();
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto id = static_cast<int64_t>(i + 1);
        commands.push_back({{"action", 0}, {"userMessage", peerText(id, texts[i])}});
    }
    service.on(4102, service::Script::answer(
                             {{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", 2000}, {"synchUserMessageCmds", commands}}));
    signIn();
    waitFor([&] { return storedWith(kPeer).size() == texts.size(); }, "the catch-up");
    settleBackgroundWork();
    showList();
    advance(1s);

    // The list names the conversation with its last text.
    const auto listCell = std::dynamic_pointer_cast<UITableCellContactWayListItems>(
            list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(listCell);
    EXPECT_EQ(listCell->detailLabel()->text(), "after");

    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(std::string(kPeer)));
    chat->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(chat, false);
    advance(1s);
    waitFor([&] { return chat->chatMsgArray().size() == texts.size(); }, "the conversation's rows");
    std::vector<std::string> rows;
    for (const auto& message : chat->chatMsgArray()) {
        ASSERT_TRUE(message->chatData);
        rows.push_back(message->chatData->msgText);
    }
    const std::string line = ReceivedMessageCheck::kTooLargeText;
    EXPECT_EQ(rows, (std::vector<std::string>{"before", line, line, line, line, line, "after"}));
}

// A single push (5201) of a text over the cap is stored as the line, as the other roads store it,
// not whole: its conversation opens on the line.
TEST_F(TooLargeTextLineTest, ASinglePushOfATextOverTheCapStoresTheLineAndItsConversationOpens) {
    signIn();
    service.push(5201, {{"userMessage", peerText(41, randomLetters(8 * 1024 * 1024))}, {"mute", 0}});
    waitFor([&] { return !storedWith(kPeer).empty(); }, "the pushed message");
    settleBackgroundWork();
    const auto stored = storedWith(kPeer);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->serverID, 41);
    EXPECT_EQ(shortened(stored[0]->msgText.value_or("")), ReceivedMessageCheck::kTooLargeText);
    EXPECT_EQ(openedRows(1), std::vector<std::string>{ReceivedMessageCheck::kTooLargeText});
}

// A text over the cap that a store already holds (kept before texts were capped) opens as the line
// too, rather than being laid out whole.
TEST_F(TooLargeTextLineTest, ATextOverTheCapStoredBeforeOpensAsTheLine) {
    receive(kPeer, "before", 1000);
    receive(kPeer, randomLetters(8 * 1024 * 1024), 2000);
    EXPECT_EQ(openedRows(2), (std::vector<std::string>{"before", ReceivedMessageCheck::kTooLargeText}));
}

}  // namespace
}  // namespace quenta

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
class TooLargeTextLineTest : public test::ConversationsFixture {};

TEST_F(TooLargeTextLineTest, TheConversationShowsALineForEachTextTooLargeAmongTheOthers) {
    std::mt19937 random(7);
    std::string big(4 * 1024 * 1024, ' ');
    for (char& c : big) c = static_cast<char>('a' + random() % 26);
    const std::vector<std::string> texts = {"before", big, big, big, big, big, "after"};
    nlohmann::json commands = nlohmann::json::array();
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto id = static_cast<int64_t>(i + 1);
        commands.push_back({{"action", 0},
                            {"userMessage",
                             {{"messageType", 1},
                              {"dialogId", kPeer},
                              {"id", id},
                              {"sendTime", 1000 + id},
                              {"beenRead", 0},
                              {"message", Base64::encode(std::string_view(texts[i]))},
                              {"contactInfos", nlohmann::json::array({{{"value", kPeer}}})}}}});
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

}  // namespace
}  // namespace quenta

// A catch-up may hold the message store's write queue for many seconds. The conversation screens
// never wait for it: opening a conversation and sending return at once, show what they read, and
// what they write lands once the other writer lets go.
#include <gtest/gtest.h>

#include <mutex>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/DialogId.h"
#include "Platform/Foundation/Base64.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Collects what the test does and what the other writer does in one list, so that their order
// tells whether a screen waited for the store. The mutex lets the writer report from a thread
// other than the test's.
class StoreHeldByAnotherWriterTest : public test::ConversationsFixture {
protected:
    // Another writer holding the message store until letGo().
    std::unique_ptr<test::OtherStoreWriter> holdTheStore() {
        // The callback keeps a pointer to the fixture, so the writer must not outlive it; the
        // cases hold it in a local variable.
        return std::make_unique<test::OtherStoreWriter>([this](std::string event) { record(std::move(event)); });
    }
    void record(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    // Returns a copy made under the lock, so the caller compares it without holding the mutex.
    std::vector<std::string> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Pushed as a tap on its row in the list pushes it.
    std::shared_ptr<HVUISingleChatDetailController> open(const std::string& peer) {
        // The push needs the navigation controller, which showList() provides unless the test has
        // already called it.
        if (!navigation) showList();
        auto chat = std::make_shared<HVUISingleChatDetailController>();
        chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(peer));
        navigation->pushViewController(chat, false);
        return chat;
    }
    static std::vector<std::string> texts(const HVUISingleChatDetailController& chat) {
        std::vector<std::string> found;
        for (const auto& message : chat.chatMsgArray()) found.push_back(message->msgText.value_or(""));
        return found;
    }
    // The count that the conversation's group carries; an absent count reads as 0.
    int64_t unreadShown(const std::string& peer) {
        return userMessages.getPersonalMsgGroupByMobile(peer)->unReadCount.value_or(0);
    }
    // Asks the personal message database itself, past the group that unreadShown() reads.
    int64_t unreadStored(const std::string& peer) {
        return HVDatabaseManager::getInstance()->getPersonalMessageDatabase().getUnreadCountByMobile(peer);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> events_;
};

TEST_F(StoreHeldByAnotherWriterTest, AConversationWithUnreadMessagesOpensAtOnceAndIsReadOnceTheWriterLetsGo) {
    for (const char* text : {"一", "二", "三"}) receive(kPeer, text, 1000);
    showList();
    ASSERT_EQ(unreadShown(kPeer), 3);

    // Taken before the screen opens, so that marking the three messages read has to wait behind
    // this writer.
    const auto writer = holdTheStore();
    const auto chat = open(kPeer);
    record("opened");
    // The main loop runs the screen's rebuilds meanwhile: any wait of its own for the store would
    // stop the program (StoreWaitCheck).
    waitFor([&] { return texts(*chat).size() == 3; }, "the first page, read while the store is held");
    EXPECT_EQ(unreadShown(kPeer), 3) << "the count follows the write, which waits";
    writer->letGo();

    // "opened" coming first proves that open() returned while the store was still held.
    EXPECT_EQ(events(), (std::vector<std::string>{"opened", "the other writer let go"}));
    waitFor([&] { return unreadShown(kPeer) == 0; }, "the conversation read once the store is free");
    EXPECT_EQ(unreadStored(kPeer), 0);
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"一", "二", "三"}));
}

TEST_F(StoreHeldByAnotherWriterTest, TwoQuickSendsShowAtOnceAndAreStoredAndSentInTheirOrderOnceTheWriterLetsGo) {
    signIn();
    const auto chat = open(kPeer);
    // Lets the work of opening finish first, so that the two sends are what waits behind the
    // writer.
    settleBackgroundWork();

    const auto writer = holdTheStore();
    // Set by the first send's callback and checked while the store is still held, so the callback
    // cannot be waiting for the write.
    bool cleared = false;
    chat->sendOutgoing({.text = "一"}, [&] { cleared = true; });
    chat->sendOutgoing({.text = "二"}, {});
    record("sent");
    EXPECT_TRUE(cleared);
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"一", "二"})) << "shown at once";
    for (const auto& shown : chat->chatMsgArray()) {
        ASSERT_TRUE(shown->chatData);
        EXPECT_EQ(shown->chatData->sendState, SendState::sending);
    }
    EXPECT_TRUE(storedWith(kPeer).empty());
    EXPECT_TRUE(messages.sentMessages().empty()) << "handed to the sender before it was stored";
    writer->letGo();

    EXPECT_EQ(events(), (std::vector<std::string>{"sent", "the other writer let go"}));
    waitFor([&] { return messages.sentMessages().size() == 2; }, "both messages at the service");
    std::vector<std::string> sent;
    for (const auto& message : messages.sentMessages()) {
        // The service receives the text in Base64. One that does not decode becomes an empty
        // string and fails the comparison below.
        const auto text = Base64::decode(message.value("message", ""));
        sent.emplace_back(text ? std::string(text->begin(), text->end()) : std::string());
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"一", "二"}));
    // A message reaches the service before the answer to it is stored, so this waits again, until
    // both rows have state 0.
    waitFor(
        [&] {
            const auto stored = storedWith(kPeer);
            return stored.size() == 2 && stored[0]->state == 0 && stored[1]->state == 0;
        },
        "the service's answers stored");
    const auto stored = storedWith(kPeer);
    EXPECT_EQ(stored[0]->msgText, "一");
    // Ids rising in the order of the sends show that the first one was also stored first.
    EXPECT_LT(*stored[0]->msgID, *stored[1]->msgID);
    // The size was already 2 while the messages were being sent; the server id on the last one is
    // what tells that the stored messages took their place.
    waitFor([&] { return texts(*chat).size() == 2 && chat->chatMsgArray().back()->serverID.value_or(0) > 0; },
            "the stored messages shown in place of the ones being sent");
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"一", "二"}));
}

}  // namespace
}  // namespace quenta

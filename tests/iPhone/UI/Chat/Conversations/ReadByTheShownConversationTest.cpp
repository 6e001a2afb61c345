// A received message is stored read when the conversation it belongs to is shown as it is stored:
// a catch-up that began while the conversation was open stores what comes after the person left it
// unread.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "Core/Business/CatchUpTextBounds.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"
#include "tests/support/SlowBuildFactor.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class ReadByTheShownConversationTest : public test::ConversationsFixture {
protected:
    // An add command of the catch-up: a text of kPeer under `serverId`.
    static HVPTModelSyncUserMsgCmd fromPeer(int64_t serverId) {
        HVPTModelSyncUserMsgCmd command;
        command.userMsg->messageType = 1;
        command.userMsg->address = kPeer;
        command.userMsg->dialogId = kPeer;
        command.userMsg->serverID = serverId;
        command.userMsg->date = 1000 + serverId;
        command.userMsg->flags = 2;
        command.userMsg->readed = 0;
        command.userMsg->msgText = "catch-up " + std::to_string(serverId);
        return command;
    }
};

TEST_F(ReadByTheShownConversationTest, OfACatchUpIntoTheOpenConversationTheMessagesStoredAfterItClosesStayUnread) {
    showList();
    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
    navigation->pushViewController(chat, false);
    settleBackgroundWork();

    // The catch-up's answer, stored as it is read: a transaction of messages while the
    // conversation is open, then, once the person has left it, another.
    constexpr int64_t kPerTransaction = HVUserMessageBuzManager::kSyncMessagesPerTransaction;
    std::atomic<bool> firstStored{false};
    std::promise<void> left;
    std::thread catchUp([&, leftConversation = left.get_future()] {
        CatchUpTextBounds bounds;
        HVUserMessageBuzManager().processSyncUserMessages(
                [&](const HVUserMessageBuzManager::SyncCommandSink& store) -> std::optional<int64_t> {
                    for (int64_t id = 1; id <= 2 * kPerTransaction; ++id) {
                        if (!store(fromPeer(id))) return std::nullopt;
                        if (id != kPerTransaction) continue;
                        firstStored = true;
                        if (leftConversation.wait_for(10s * test::kSlowBuildFactor) != std::future_status::ready) {
                            return std::nullopt;
                        }
                    }
                    return 900000;
                },
                bounds);
    });
    waitFor([&] { return firstStored.load(); }, "the catch-up's first transaction");
    // The screen hears of them and reads its list, which marks them read.
    settleBackgroundWork();
    Dispatch::waitUntilSerialQueuesIdle();
    chat->backToRootViewController();  // 返回
    advance(1s);
    EXPECT_EQ(top(), list);
    chat.reset();
    left.set_value();
    catchUp.join();
    settleBackgroundWork();

    // Of the messages of each transaction, how many were stored, and how many read.
    std::vector<int64_t> stored(2, 0);
    std::vector<int64_t> read(2, 0);
    HVDatabaseManager::getInstance()->innerDatabase()->queryInDatabase([&](SQLiteDatabase& db) {
        auto rows = db.executeQuery("select server_id, readed from message_personal");
        while (rows.next()) {
            const auto transaction = static_cast<size_t>((rows.longForColumn(0) - 1) / kPerTransaction);
            ++stored.at(transaction);
            read.at(transaction) += rows.longForColumn(1);
        }
    });
    EXPECT_EQ(stored, (std::vector<int64_t>{kPerTransaction, kPerTransaction}));
    EXPECT_EQ(read, (std::vector<int64_t>{kPerTransaction, 0}))
            << "read while the conversation was shown, unread once the person left it";
    EXPECT_EQ(userMessages.getPersonalMsgGroupByMobile(kPeer)->unReadCount.value_or(0), kPerTransaction);
    EXPECT_EQ(HVDatabaseManager::getInstance()->getPersonalMessageDatabase().getUnreadCountByMobile(kPeer),
              kPerTransaction);
}

}  // namespace
}  // namespace quenta

#include "Core/DB/DAO-NEW/HVPersonalMessageDatabase.h"

#include "Platform/Foundation/NamedException.h"
#include "tests/Core/DB/DAO-NEW/StoreTestFile.h"

namespace quenta {
namespace {

HVModelMessage personalMessage(const Text& peer, Number serverId, Number date) {
    HVModelMessage message;
    message.address = peer;
    message.groupID = 0;
    message.messageType = 1;
    message.serverID = serverId;
    message.date = date;
    message.msgText = "hi";
    message.readed = 0;
    message.flags = 2;
    return message;
}

class HVPersonalMessageDatabaseTest : public test::StoreTest {
protected:
    HVPersonalMessageDatabase store{queue};
};

TEST_F(HVPersonalMessageDatabaseTest, AMessageStoredTwiceUnderOneServerIdIsStoredOnce) {
    HVModelMessage first = personalMessage("13800000002", 8000000000001, std::nullopt);
    const Number rowId = store.insertMessage(first);
    ASSERT_TRUE(rowId);
    EXPECT_EQ(first.msgID, rowId);
    EXPECT_EQ(first.date, now());
    HVModelMessage again = personalMessage("13800000002", 8000000000001, 5);
    EXPECT_EQ(store.insertMessage(again), std::nullopt);
    EXPECT_EQ(integer("select count(*) from message_personal"), 1);

    const auto stored = store.getMessageByServerID(8000000000001);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->dialogId, "13800000002");
    EXPECT_EQ(stored->messageType, 1);
    EXPECT_EQ(store.getMessageByID(rowId)->msgText, "hi");
}

TEST_F(HVPersonalMessageDatabaseTest, HistoryPagesOf25ByServerIdHighestFirst) {
    for (int n = 1; n <= 30; ++n) {
        HVModelMessage message = personalMessage("13800000002", 100 + n, 1000);  // one second for all
        store.insertMessage(message);
        HVModelMessage other = personalMessage("13800000003", 200 + n, n);
        store.insertMessage(other);
    }
    HVModelMessage sending = personalMessage("13800000002", std::nullopt, 2000);
    store.insertMessage(sending);

    const auto first = store.getHistory(0, "13800000002");
    ASSERT_EQ(first.size(), 25u);
    EXPECT_EQ(first.front()->serverID, 130);
    EXPECT_EQ(first.back()->serverID, 106);
    const auto second = store.getHistory(first.back()->serverID, "13800000002");
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(second.front()->serverID, 105);
    EXPECT_EQ(second.back()->serverID, 101);
    EXPECT_TRUE(store.getHistory(101, "13800000002").empty());
    EXPECT_TRUE(store.getHistory(0, std::nullopt).empty());
    EXPECT_EQ(store.getLastMessageByMobile("13800000002")->msgID, sending.msgID);
}

TEST_F(HVPersonalMessageDatabaseTest, TheConversationListHasOneEntryPerPeer) {
    HVModelMessage late = personalMessage("13800000002", 1, 9000);
    store.insertMessage(late);
    HVModelMessage storedLast = personalMessage("13800000002", 2, 1000);  // stored last, older date
    store.insertMessage(storedLast);
    HVModelMessage read = personalMessage("13800000003", 3, 1000);
    read.readed = 1;
    store.insertMessage(read);
    HVModelMessage noPeer = personalMessage(std::nullopt, 4, 1000);
    store.insertMessage(noPeer);

    const auto conversations = store.loadPersonalMsgDict();
    ASSERT_EQ(conversations.size(), 2u);
    const auto& first = conversations.at("13800000002");
    EXPECT_EQ(first->currMobile, "13800000002");
    EXPECT_EQ(first->unReadCount, 2);
    ASSERT_TRUE(first->lastMessage);
    EXPECT_EQ(first->lastMessage->msgID, storedLast.msgID);
    EXPECT_EQ(conversations.at("13800000003")->unReadCount, 0);

    store.clearAllUnreadFlag("13800000002");
    EXPECT_EQ(store.getUnreadCountByMobile("13800000002"), 0);
}

TEST_F(HVPersonalMessageDatabaseTest, UpdatesKeepTheAttachmentAndRemovalsNeedAPeer) {
    HVModelMessage message = personalMessage("13800000002", std::nullopt, 1000);
    message.attachResID = "res-1";
    message.attachmentName = "voice.amr";
    message.state = 1;
    store.insertMessage(message);

    message.serverID = 55;
    message.state = 0;
    message.readed = 1;
    message.category = 2;
    message.attachResID = "changed";
    message.attachmentName = "changed";
    store.updateMessage(message);
    const auto stored = store.getMessageByID(message.msgID);
    EXPECT_EQ(stored->serverID, 55);
    EXPECT_EQ(stored->state, 0);
    EXPECT_EQ(stored->readed, 1);
    EXPECT_EQ(stored->category, 2);
    EXPECT_EQ(stored->attachResID, "res-1");
    EXPECT_EQ(stored->attachmentName, "voice.amr");

    HVModelMessage sending = personalMessage("13800000002", std::nullopt, 2000);
    sending.state = 1;
    store.insertMessage(sending);
    store.resetAllMessageState("13800000002");
    EXPECT_EQ(store.getMessageByID(sending.msgID)->state, -2);

    store.removeAllMsgByMobile("");
    store.removeAllMsgByMobile(std::nullopt);
    EXPECT_EQ(integer("select count(*) from message_personal"), 2);
    store.removeMessage(*stored);
    EXPECT_FALSE(store.getMessageByID(message.msgID));
    store.removeAllMsgByMobile("13800000002");
    EXPECT_EQ(integer("select count(*) from message_personal"), 0);

    refuseWrites("message_personal");
    HVModelMessage refused = personalMessage("13800000002", 9, 1);
    try {
        store.insertMessage(refused);
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVPersonalMessageDatabase exception");
        EXPECT_EQ(e.reason().rfind("insertMessage,msg: ", 0), 0u) << e.reason();
    }
}

}  // namespace
}  // namespace quenta

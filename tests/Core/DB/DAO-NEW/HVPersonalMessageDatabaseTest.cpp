/*
 * Checks how messages with a single peer are stored, paged, listed as conversations, changed and
 * removed. The peer is a mobile number, given as the message's address and read back as its
 * dialogId. insertMessage fills the new id into the message it is given, and later steps use that
 * id to read the row or as the cursor of a history page. In these tests state 1 is a message being
 * sent and -2 a failed one; such messages have no server id, so paging and order cannot depend on
 * it.
 */
#include "Core/DB/DAO-NEW/HVPersonalMessageDatabase.h"

#include "Platform/Foundation/NamedException.h"
#include "tests/Core/DB/DAO-NEW/StoreTestFile.h"

namespace quenta {
namespace {

// Builds an unread message. Peer, server id and date may each be unset: no server id stands for a
// message not yet delivered, and without a date the store puts in the current time.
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
    // The second insert differs in its date but has the same server id. It is turned away with an
    // empty result, not with an exception, and no second row appears.
    EXPECT_EQ(store.insertMessage(again), std::nullopt);
    EXPECT_EQ(integer("select count(*) from message_personal"), 1);

    const auto stored = store.getMessageByServerID(8000000000001);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->dialogId, "13800000002");
    EXPECT_EQ(stored->messageType, 1);
    EXPECT_EQ(store.getMessageByID(rowId)->msgText, "hi");
}

TEST_F(HVPersonalMessageDatabaseTest, HistoryShowsMessagesBeingSentOrFailedInTheirPlace) {
    // Ordered by server id alone, the message being sent never showed once 25 delivered ones
    // existed, and a failed one could not be paged past.
    std::vector<int64_t> newestFirst;
    // Server ids run from 101 to 130 with dates from 1000 to 30000. The other peer gets messages
    // of the same dates in between, none of which may show in the history read below.
    for (int n = 1; n <= 30; ++n) {
        HVModelMessage message = personalMessage("13800000002", 100 + n, n * 1000);
        store.insertMessage(message);
        newestFirst.insert(newestFirst.begin(), *message.msgID);
        HVModelMessage other = personalMessage("13800000003", 200 + n, n * 1000);
        store.insertMessage(other);
    }
    // Its date lies after the 30000 of the last delivered message, so it belongs at the very
    // front.
    HVModelMessage sending = personalMessage("13800000002", std::nullopt, 30'500);
    sending.state = 1;
    store.insertMessage(sending);
    newestFirst.insert(newestFirst.begin(), *sending.msgID);
    HVModelMessage failed = personalMessage("13800000002", std::nullopt, 5000);  // after 105, its second
    failed.state = -2;
    store.insertMessage(failed);
    // The last four of the list are 104 to 101, so the failed message goes between 105, which has
    // the same date, and 104.
    newestFirst.insert(newestFirst.end() - 4, *failed.msgID);

    std::vector<int64_t> shown;
    Number cursor = 0;
    // Cursor 0 asks for the newest page. The 32 messages come as 25 and then 7, and the third page
    // is empty and ends the loop. The limit of ten stops a cursor that does not move on.
    for (int pages = 0; pages < 10; ++pages) {
        const auto page = store.getHistory(cursor, "13800000002");
        if (page.empty()) break;
        EXPECT_EQ(page.size(), shown.empty() ? 25u : 7u);
        for (const auto& message : page) shown.push_back(*message->msgID);
        // The cursor is the local id of the oldest message shown, which messages without a server
        // id have too.
        cursor = page.back()->msgID;
    }
    EXPECT_EQ(shown, newestFirst);
    EXPECT_TRUE(store.getHistory(0, std::nullopt).empty());
    // The message being sent has the latest date, though the failed one was stored after it.
    EXPECT_EQ(store.getLastMessageByMobile("13800000002")->msgID, sending.msgID);

    // A page after the failed message, the oldest of its page.
    store.removeMessage(*store.getMessageByServerID(101));
    const auto afterFailed = store.getHistory(failed.msgID, "13800000002");
    // With 101 removed, the messages older than the failed one are 104, 103 and 102.
    ASSERT_EQ(afterFailed.size(), 3u);
    EXPECT_EQ(afterFailed.front()->serverID, 104);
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
    // The message without a peer belongs to no conversation, so there are two entries and not
    // three.
    ASSERT_EQ(conversations.size(), 2u);
    const auto& first = conversations.at("13800000002");
    EXPECT_EQ(first->currMobile, "13800000002");
    EXPECT_EQ(first->unReadCount, 2);
    ASSERT_TRUE(first->lastMessage);
    // The message dated 1000 is preferred to the one dated 9000, so the date does not decide which
    // is shown as last.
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
    // Server id, state, read flag and category are taken over by the update, while the two
    // attachment fields keep what the insert stored, even though the caller changed them.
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
    // Turns the peer's message still in state 1 into a failed one.
    store.resetAllMessageState("13800000002");
    EXPECT_EQ(store.getMessageByID(sending.msgID)->state, -2);

    // An empty or unset peer must remove nothing; the count below still finds both messages.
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
        // The reason begins with the name of the method, and details of the message may follow, so
        // only its beginning is compared.
        EXPECT_EQ(e.reason().rfind("insertMessage,msg: ", 0), 0u) << e.reason();
    }
}

}  // namespace
}  // namespace quenta

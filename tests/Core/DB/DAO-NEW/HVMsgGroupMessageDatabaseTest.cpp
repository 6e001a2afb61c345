/*
 * Covers the store of group messages: storing each server id once, paging through history, unread
 * counts, updates, removals and refused writes. Paging gets the most attention: a page is placed
 * by the local id of the oldest message already shown, and its order is by date, then by server
 * id, with messages lacking a server id last within the same time. Inserting a message writes its
 * new row id into the record, and the tests use that id for cursors, lookups and expected orders.
 */
#include "Core/DB/DAO-NEW/HVMsgGroupMessageDatabase.h"

#include <algorithm>
#include <random>
#include <set>

#include "Platform/Foundation/NamedException.h"
#include "tests/Core/DB/DAO-NEW/StoreTestFile.h"

namespace quenta {
namespace {

HVModelMessage groupMessage(int64_t groupId, Number serverId, Number date, const std::string& text = "hello") {
    HVModelMessage message;
    message.groupID = groupId;
    message.serverID = serverId;
    message.date = date;
    message.msgText = text;
    message.address = "13800000001";
    message.flags = 2;
    message.readed = 0;
    message.state = 0;
    message.contentType = 0;
    message.refId = 77;
    return message;
}

class HVMsgGroupMessageDatabaseTest : public test::StoreTest {
protected:
    // Reads the group's whole history page by page, as the conversation screen does: the cursor
    // is the local id of the oldest message shown.
    std::vector<HVMsgGroupMessageDatabase::Messages> allPages(int64_t groupId) {
        // A cursor of 0 asks for the newest page, and an empty page ends the history. The limit of
        // 100 pages stops the loop if a cursor ever fails to advance.
        std::vector<HVMsgGroupMessageDatabase::Messages> pages;
        Number cursor = 0;
        for (;;) {
            HVMsgGroupMessageDatabase::Messages page = store.getMoreLocalMessages(cursor, groupId);
            if (page.empty() || pages.size() > 100) break;
            // Has to be read before the page is moved into the result, since the moved-from page
            // can no longer be relied on.
            cursor = page.back()->msgID;
            pages.push_back(std::move(page));
        }
        return pages;
    }

    HVMsgGroupMessageDatabase store{queue};
};

TEST_F(HVMsgGroupMessageDatabaseTest, AMessageStoredTwiceUnderOneServerIdIsStoredOnce) {
    HVModelMessage first = groupMessage(5, 9000000000123, std::nullopt);
    const Number rowId = store.insertMessage(first);
    ASSERT_TRUE(rowId);
    EXPECT_EQ(first.msgID, rowId);
    EXPECT_EQ(first.date, now());  // a message without a date is stamped, on the record too

    HVModelMessage again = groupMessage(5, 9000000000123, 1, "other");
    // A repeated server id returns no row id and leaves the stored message alone: its text is
    // still "hello" below, and neither the new text nor the date 1 is written.
    EXPECT_EQ(store.insertMessage(again), std::nullopt);
    EXPECT_EQ(again.msgID, std::nullopt);

    // Server id 0 or none identifies nothing: each is stored.
    for (Number serverId : {Number(0), Number(0), Number()}) {
        HVModelMessage local = groupMessage(5, serverId, 2);
        EXPECT_TRUE(store.insertMessage(local));
    }
    // One message with a real server id plus three without a usable one.
    EXPECT_EQ(integer("select count(*) from message"), 4);

    const auto stored = store.getMessageByServerID(9000000000123);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->msgID, rowId);
    EXPECT_EQ(stored->msgText, "hello");
    EXPECT_EQ(stored->refId, 77);
    // The builder never sets a dialog id; it is derived from the group id.
    EXPECT_EQ(stored->dialogId, "Qun-5");
    EXPECT_EQ(stored->groupID, 5);
    EXPECT_EQ(stored->attachResID, std::nullopt);  // an absent text stays absent
    EXPECT_EQ(store.getMessageById(rowId)->serverID, 9000000000123);
    EXPECT_FALSE(store.getMessageById(0));
    EXPECT_FALSE(store.getMessageByServerID(0));
}

TEST_F(HVMsgGroupMessageDatabaseTest, PagesOf25NewestFirstAcrossTiesInTime) {
    // 60 messages, ten to a second, stored in random order, among messages of another group.
    std::vector<int> order(60);
    for (int n = 0; n < 60; ++n) order[n] = n;
    // Random insertion order keeps local ids from following the dates, so paging by local id alone
    // would fail. The fixed seed repeats the same order on each run.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int n : order) {
        // Integer division puts ten messages on one time: n = 30 to 39 all get an offset of 3000.
        HVModelMessage message = groupMessage(1, 1000 + n, 1'700'000'000'000 + (n / 10) * 1000);
        store.insertMessage(message);
        HVModelMessage other = groupMessage(2, 5000 + n, 1'700'000'000'000 + n);
        store.insertMessage(other);
    }

    const auto pages = allPages(1);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 25u);
    EXPECT_EQ(pages[1].size(), 25u);
    EXPECT_EQ(pages[2].size(), 10u);
    // The pages run from 1059 to 1035, 1034 to 1010 and 1009 to 1000. The first break falls inside
    // a group of equal dates, as 1035 and 1034 share one, so a cursor comparing dates alone would
    // skip or repeat messages.
    int64_t expected = 1059;  // newest first: by date, and by server id within a second
    for (const auto& page : pages) {
        for (const auto& message : page) EXPECT_EQ(message->serverID, expected--);
    }
    EXPECT_EQ(store.getLastMessageByGroupID(1)->serverID, 1059);
}

TEST_F(HVMsgGroupMessageDatabaseTest, PagesFollowTheDateEvenWhereServerIdsDoNot) {
    for (int n = 1; n <= 30; ++n) {
        HVModelMessage message = groupMessage(1, 100 + n, n * 1000);
        store.insertMessage(message);
    }
    // The first page holds the dates 30000 down to 6000 and ends on server id 106. This message
    // comes next by date, but its id 900 is higher than 106, so a page limited to lower server ids
    // would lose it.
    HVModelMessage lateId = groupMessage(1, 900, 5000);  // delivered late with an old date
    store.insertMessage(lateId);
    HVModelMessage failed = groupMessage(1, std::nullopt, 3000);  // never reached the service
    failed.state = -2;
    store.insertMessage(failed);

    std::set<int64_t> seen;
    size_t count = 0;
    for (const auto& page : allPages(1)) {
        for (const auto& message : page) {
            seen.insert(*message->msgID);
            ++count;
        }
    }
    EXPECT_EQ(count, 32u);
    // 30 + 2 messages: the equal count and set size show that none is missing and none comes
    // twice.
    EXPECT_EQ(seen.size(), 32u);
    EXPECT_TRUE(seen.count(*lateId.msgID));
    EXPECT_TRUE(seen.count(*failed.msgID));

    // A cursor that is no longer stored places no page.
    const auto removed = store.getMessageByServerID(120);
    store.removeMessage(*removed);
    EXPECT_TRUE(store.getMoreLocalMessages(removed->msgID, 1).empty());
}

TEST_F(HVMsgGroupMessageDatabaseTest, HistoryPagesOnPastMessagesThatNeverReachedTheService) {
    // 70 messages a second apart; every seventh is being sent or failed (no server id), among them
    // the oldest of the first page. Another group's messages share the seconds.
    std::vector<int64_t> newestFirst;
    for (int n = 0; n < 70; ++n) {
        // True for n = 5, 12, 19 and so on up to 68, ten messages in all. Odd ones get state -2,
        // even ones state 1.
        const bool local = n % 7 == 5;
        HVModelMessage message = groupMessage(1, local ? Number() : Number(1000 + n), 1'700'000'000'000 + n * 1000);
        message.state = local ? (n % 2 ? -2 : 1) : 0;
        store.insertMessage(message);
        // Messages are made from oldest to newest, so inserting each at the front keeps the
        // expected list newest first.
        newestFirst.insert(newestFirst.begin(), *message.msgID);
        HVModelMessage other = groupMessage(2, std::nullopt, 1'700'000'000'000 + n * 1000);
        store.insertMessage(other);
    }
    // Two more in the newest second: one delivered late with a high server id, one being sent.
    HVModelMessage delivered = groupMessage(1, 5000, 1'700'000'000'000 + 69 * 1000);
    store.insertMessage(delivered);
    HVModelMessage sending = groupMessage(1, std::nullopt, 1'700'000'000'000 + 69 * 1000);
    store.insertMessage(sending);
    newestFirst.insert(newestFirst.begin(), *delivered.msgID);
    // Position 2 comes after the messages with server ids 5000 and 1069: within one time, a
    // message without a server id is listed last.
    newestFirst.insert(newestFirst.begin() + 2, *sending.msgID);

    const auto pages = allPages(1);
    ASSERT_EQ(pages.size(), 3u);
    // Three messages of the newest second and n = 68 down to 47 fill the first page, and 47 % 7 is
    // 5, so it ends on a local message. Its missing server id reads back as 0, which cannot place
    // the next page; the cursor's date and local id have to.
    ASSERT_EQ(pages[0].back()->serverID, 0);  // the first page ends on a message without one
    std::vector<int64_t> shown;
    for (const auto& page : pages) {
        for (const auto& message : page) shown.push_back(*message->msgID);
    }
    EXPECT_EQ(shown, newestFirst);
    EXPECT_EQ(store.getLastMessageByGroupID(1)->msgID, delivered.msgID);
}

TEST_F(HVMsgGroupMessageDatabaseTest, UnreadCountsAndMarkingRead) {
    // Gives group 1 three unread messages and group 2 two; the message already read, added below,
    // must not raise the count.
    for (int n = 0; n < 5; ++n) {
        HVModelMessage message = groupMessage(n < 3 ? 1 : 2, 10 + n, 1000 + n);
        store.insertMessage(message);
    }
    HVModelMessage read = groupMessage(1, 20, 2000);
    read.readed = 1;
    store.insertMessage(read);

    EXPECT_EQ(store.getUnreadMessageCount(1), 3);
    EXPECT_EQ(store.getUnreadMessageCount(std::nullopt), 0);
    store.setAllMessageReaded(1);
    EXPECT_EQ(store.getUnreadMessageCount(1), 0);
    EXPECT_EQ(store.getUnreadMessageCount(2), 2);

    // Inside a transaction, reads see what it wrote before it commits.
    queue->inTransaction([&](SQLiteDatabase&, bool& rollback) {
        HVModelMessage pending = groupMessage(2, 30, 3000);
        store.insertMessage(pending);
        EXPECT_EQ(store.getUnreadMessageCount(2), 3);
        EXPECT_TRUE(store.getMessageByServerID(30));
        rollback = true;
    });
    EXPECT_EQ(store.getUnreadMessageCount(2), 2);
}

TEST_F(HVMsgGroupMessageDatabaseTest, UpdatesAndRemovals) {
    HVModelMessage message = groupMessage(1, std::nullopt, 1000);
    message.state = 1;
    store.insertMessage(message);
    HVModelMessage sending = groupMessage(1, std::nullopt, 1001);
    sending.state = 1;
    store.insertMessage(sending);

    message.serverID = 42;
    message.date = 1500;
    message.state = 0;
    message.readed = 1;
    message.category = 3;
    message.attachResID = "res-1";
    message.attachmentName = "a.png";
    message.mimeType = "image/png";
    message.contentType = 1;
    message.msgText = "not written by an update";
    // The row is found by the msgID that the insert put into the record. The text is not among the
    // updated columns and stays "hello".
    store.updateMessage(message);
    auto stored = store.getMessageById(message.msgID);
    EXPECT_EQ(stored->serverID, 42);
    EXPECT_EQ(stored->date, 1500);
    EXPECT_EQ(stored->state, 0);
    EXPECT_EQ(stored->readed, 1);
    EXPECT_EQ(stored->category, 3);
    EXPECT_EQ(stored->attachResID, "res-1");
    EXPECT_EQ(stored->attachmentName, "a.png");
    EXPECT_EQ(stored->mimeType, "image/png");
    EXPECT_EQ(stored->contentType, 1);
    EXPECT_EQ(stored->msgText, "hello");

    // Only messages in state 1 are turned to -2; the one already updated to state 0 is left as it
    // is.
    store.setAllSendingMesageFailed(1);
    EXPECT_EQ(store.getMessageById(sending.msgID)->state, -2);
    EXPECT_EQ(store.getMessageById(message.msgID)->state, 0);

    // The copy still has a valid msgID, so the missing group id alone is what makes the update do
    // nothing.
    HVModelMessage withoutGroup = *stored;
    withoutGroup.groupID.reset();
    withoutGroup.date = 1;
    store.updateMessage(withoutGroup);  // ignored
    EXPECT_EQ(store.getMessageById(message.msgID)->date, 1500);

    store.removeMessage(HVModelMessage());  // no msgID: nothing
    store.removeMessage(*stored);
    EXPECT_FALSE(store.getMessageById(message.msgID));
    HVModelMessage other = groupMessage(2, 50, 1);
    store.insertMessage(other);
    store.removeMessageByGroupID(1);
    // The message still left in group 1 is gone, and the one of group 2 remains.
    EXPECT_EQ(integer("select count(*) from message"), 1);
}

TEST_F(HVMsgGroupMessageDatabaseTest, AFailedWriteThrowsTheNamedExceptionAndChangesNothing) {
    // Stored before writes are refused, unread and in state 1, so each operation below has a row
    // it would really change.
    HVModelMessage existing = groupMessage(1, 6, 1000);
    existing.state = 1;
    store.insertMessage(existing);
    refuseWrites("message");

    HVModelMessage message = groupMessage(1, 7, 1000);
    try {
        store.insertMessage(message);
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVMsgGroupMessageDatabase exception");
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the rest of the reason open.
        EXPECT_EQ(e.reason().rfind("insertMessage:", 0), 0u) << e.reason();
    }
    EXPECT_EQ(message.msgID, std::nullopt);
    EXPECT_THROW(store.setAllMessageReaded(1), NamedException);
    EXPECT_THROW(store.setAllSendingMesageFailed(1), NamedException);
    EXPECT_THROW(store.removeMessageByGroupID(1), NamedException);
    EXPECT_THROW(store.updateMessage(existing), NamedException);
    EXPECT_THROW(store.removeMessage(existing), NamedException);
    EXPECT_EQ(integer("select count(*) from message"), 1);
    EXPECT_EQ(store.getUnreadMessageCount(1), 1);
    EXPECT_EQ(store.getMessageById(existing.msgID)->state, 1);
}

}  // namespace
}  // namespace quenta

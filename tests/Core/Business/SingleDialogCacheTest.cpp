#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "Core/Business/SingleDialogCache.h"

namespace quenta {
namespace {

std::shared_ptr<HVModelMessage> message(int64_t id, int64_t date, std::string dialogId = "Qun-1") {
    auto result = std::make_shared<HVModelMessage>();
    result->msgID = id;
    result->date = date;
    result->dialogId = std::move(dialogId);
    return result;
}

std::vector<int64_t> ids(const SingleDialogCache::MessageList& list) {
    std::vector<int64_t> result;
    for (const auto& entry : *list) result.push_back(*entry->msgID);
    return result;
}

TEST(SingleDialogCacheTest, OpeningAnotherDialogForgetsThePreviousOneAndAnswersAnEmptyList) {
    SingleDialogCache cache;
    EXPECT_TRUE(cache.getMessageList("Qun-1")->empty());
    EXPECT_TRUE(cache.addMessage(message(1, 10), "Qun-1"));
    EXPECT_EQ(ids(cache.getMessageList("Qun-1")), std::vector<int64_t>{1});
    EXPECT_TRUE(cache.getMessageList("13900000000")->empty());
    EXPECT_TRUE(cache.getMessageList("Qun-1")->empty());
}

TEST(SingleDialogCacheTest, KeepsOnlyTheOpenDialogsMessagesOncePerIdOldestFirst) {
    SingleDialogCache cache;
    cache.getMessageList("Qun-1");
    EXPECT_FALSE(cache.addMessage(message(9, 1), "Qun-2"));
    cache.addMessages({message(3, 30), message(4, 5, "Qun-2"), message(2, 20)});
    cache.addMessages({message(5, 25, "elsewhere")}, "Qun-1");  // the dialog argument decides
    cache.addMessages({message(6, 1)}, "Qun-2");
    cache.updateMessage(message(3, 1));  // replaces, moves to the front
    cache.updateMessage(message(2, 2, "Qun-2"));
    EXPECT_EQ(ids(cache.getMessageList("Qun-1")), (std::vector<int64_t>{3, 2, 5}));
    cache.removeMessage(5, "Qun-2");
    cache.removeMessage(2, "Qun-1");
    EXPECT_EQ(ids(cache.getMessageList("Qun-1")), (std::vector<int64_t>{3, 5}));
    cache.removeAllMessage("Qun-1");
    EXPECT_TRUE(cache.getMessageList("Qun-1")->empty());
}

TEST(SingleDialogCacheTest, AListHandedOutNeverChangesUnderItsReader) {
    SingleDialogCache cache;
    cache.getMessageList("Qun-1");
    cache.addMessage(message(1, 10), "Qun-1");
    const auto before = cache.getMessageList("Qun-1");
    EXPECT_EQ(cache.getMessageList("Qun-1"), before);  // sorted once between changes
    cache.addMessage(message(2, 5), "Qun-1");
    EXPECT_EQ(ids(before), std::vector<int64_t>{1});
    EXPECT_EQ(ids(cache.getMessageList("Qun-1")), (std::vector<int64_t>{2, 1}));
}

// Messages that sort after the list read last are appended to it; any other arrival sorts again.
TEST(SingleDialogCacheTest, EachReadIsInDateOrderThenIdOrderWhateverOrderMessagesArriveIn) {
    struct Arrival {
        std::vector<std::pair<int64_t, int64_t>> messages;  // (id, date)
        std::vector<int64_t> read;
        bool update = false;  // the stored messages changed, rather than came
    };
    const Arrival arrivals[] = {
        {{{1, 10}, {2, 20}}, {1, 2}},
        {{{3, 30}}, {1, 2, 3}},
        {{{5, 30}, {4, 30}}, {1, 2, 3, 4, 5}},  // an equal date with a smaller id
        {{{6, 15}}, {1, 6, 2, 3, 4, 5}},        // an older message
        {{{7, 40}, {8, 40}}, {1, 6, 2, 3, 4, 5, 7, 8}},
        {{{2, 50}}, {1, 6, 3, 4, 5, 7, 8, 2}, true},  // a stored message changes its date
        {{{9, 60}}, {1, 6, 3, 4, 5, 7, 8, 2, 9}},
    };
    SingleDialogCache cache;
    cache.getMessageList("Qun-1");
    for (const auto& [messages, read, update] : arrivals) {
        std::vector<SingleDialogCache::Message> arriving;
        for (const auto& [id, date] : messages) arriving.push_back(message(id, date));
        if (update) {
            for (const auto& changed : arriving) cache.updateMessage(changed);
        } else {
            cache.addMessages(arriving, "Qun-1");
        }
        EXPECT_EQ(ids(cache.getMessageList("Qun-1")), read);
    }
}

TEST(SingleDialogCacheTest, AfterResetNothingIsTakenUntilADialogOpens) {
    SingleDialogCache cache;
    cache.getMessageList("Qun-1");
    cache.reset();
    EXPECT_FALSE(cache.currentDialogId());
    cache.updateMessage(message(1, 1));
    EXPECT_FALSE(cache.addMessage(message(2, 2), "Qun-1"));
    EXPECT_TRUE(cache.getMessageList("Qun-1")->empty());
}

TEST(SingleDialogCacheTest, MessagesWithEqualDatesBothStayAndMessagesWithoutIdAreNotCached) {
    SingleDialogCache cache;
    cache.getMessageList("Qun-1");
    auto unsaved = message(0, 1);
    unsaved->msgID.reset();
    cache.addMessages({message(1, 7), message(2, 7), unsaved}, "Qun-1");
    auto list = ids(cache.getMessageList("Qun-1"));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int64_t>{1, 2}));
}

// Display models are made on the cache's layout queue, never on the thread that brings (stores and
// counts) the messages, which writes no record: a finished one waits in the cache until the screen
// asks, and only then is set on the record; a record whose model the screen made first keeps it.
TEST(SingleDialogCacheTest, ModelsAreMadeOnTheLayoutQueueAndSetOnTheRecordOnlyWhenTheScreenAsks) {
    SingleDialogCache cache;
    cache.getMessageList("Qun-1");
    std::mutex mutex;
    std::vector<int64_t> made;
    std::vector<std::thread::id> threads;
    std::promise<void> gate;  // holds the layout queue at the first record
    std::shared_future<void> opened = gate.get_future().share();
    cache.setModelMaker([&](const SingleDialogCache::Message& record) {
        if (*record->msgID == 1) opened.wait();
        std::lock_guard lock(mutex);
        made.push_back(*record->msgID);
        threads.push_back(std::this_thread::get_id());
        return std::shared_ptr<HVChatData>(std::shared_ptr<int>(), reinterpret_cast<HVChatData*>(record.get()));
    });
    const auto first = message(1, 1);
    const auto takenEarly = message(2, 2);
    std::thread::id bringer;
    std::thread([&] {
        bringer = std::this_thread::get_id();
        cache.addMessage(first, "Qun-1");
        cache.addMessages({message(3, 3, "Qun-2")});
        cache.addMessages({message(4, 4, "elsewhere")}, "Qun-1");
        cache.addMessage(message(5, 5), "Qun-2");
    }).join();
    cache.addMessages({takenEarly});
    EXPECT_EQ(cache.modelOf(takenEarly, {}), nullptr) << "not laid out yet";
    int ownMade = 0;
    const std::shared_ptr<HVChatData> own(std::shared_ptr<int>(), reinterpret_cast<HVChatData*>(&ownMade));
    EXPECT_EQ(cache.modelOf(takenEarly, [&](const SingleDialogCache::Message&) { return own; }), own)
            << "the screen makes its own";
    gate.set_value();
    ASSERT_TRUE(cache.waitUntilLaidOut(std::chrono::seconds(10)));

    EXPECT_EQ(made, (std::vector<int64_t>{1, 4}));
    EXPECT_EQ(std::count(threads.begin(), threads.end(), bringer), 0) << "laid out where it was stored";
    EXPECT_FALSE(first->chatData) << "the layout queue wrote the record it laid out";
    EXPECT_EQ(cache.modelOf(first, {}).get(), reinterpret_cast<HVChatData*>(first.get()));
    EXPECT_EQ(first->chatData.get(), reinterpret_cast<HVChatData*>(first.get())) << "set on the record";
    EXPECT_EQ(cache.modelOf(takenEarly, {}), own) << "the screen's own model stays";
    EXPECT_EQ(cache.modelOf(message(4, 4), {}), nullptr) << "not the record held";
    EXPECT_EQ(ids(cache.getMessageList("Qun-1")), (std::vector<int64_t>{1, 2, 4}));
}

// A record read before the send's answer may arrive after it: an add keeps the message held (and
// makes it no model), only an update replaces it.
TEST(SingleDialogCacheTest, AnAddKeepsTheMessageHeldAndOnlyAnUpdateReplacesIt) {
    SingleDialogCache cache;
    cache.getMessageList("Qun-1");
    std::atomic<int> made = 0;
    cache.setModelMaker([&](const SingleDialogCache::Message&) {
        ++made;
        return std::shared_ptr<HVChatData>();
    });
    const auto withServerId = [](int64_t serverId) {
        auto record = message(1, 10);
        record->serverID = serverId;
        return record;
    };
    cache.updateMessage(withServerId(77));  // the answer's update
    cache.addMessage(withServerId(0), "Qun-1");
    cache.addMessages({withServerId(0)});
    cache.addMessages({withServerId(0)}, "Qun-1");
    EXPECT_EQ(cache.getMessageList("Qun-1")->front()->serverID, 77);
    ASSERT_TRUE(cache.waitUntilLaidOut(std::chrono::seconds(10)));
    EXPECT_EQ(made, 1) << "only the update's record is laid out";
    cache.updateMessage(withServerId(78));
    EXPECT_EQ(cache.getMessageList("Qun-1")->front()->serverID, 78);
    EXPECT_EQ(cache.getMessageList("Qun-1")->size(), 1u);
}

// A screen showing a record marks it read through the cache: the record it was given stays as it
// is (other threads may read it), a read copy takes its place, and a newer record held stays.
TEST(SingleDialogCacheTest, MarkingReadReplacesTheRecordHeldByAReadCopyAndNeverANewerRecord) {
    SingleDialogCache cache;
    cache.getMessageList("Qun-1");
    const auto unread = message(1, 1);
    unread->readed = 0;
    cache.addMessages({unread}, "Qun-1");
    const auto read = cache.markRead(unread);
    EXPECT_EQ(unread->readed, 0) << "the record given was written";
    ASSERT_NE(read, unread);
    EXPECT_EQ(read->readed, 1);
    EXPECT_EQ(cache.getMessageList("Qun-1")->front(), read);
    EXPECT_EQ(cache.markRead(read), read);

    const auto newer = message(1, 1);
    newer->readed = 0;
    cache.updateMessage(newer);
    EXPECT_EQ(cache.markRead(read), newer) << "the record shown before is not the one held";
    EXPECT_EQ(cache.getMessageList("Qun-1")->front(), newer);
    const auto other = message(2, 2, "Qun-2");
    EXPECT_EQ(cache.markRead(other), other) << "a record the cache does not hold";
}

}  // namespace
}  // namespace quenta

// Opening a one-to-one conversation of 100,000 stored messages: the open-dialog cache switched to
// it, its first page of 25 read from the store into the cache, and its unread count, through the
// user-message manager with the conversation not cached (so that the timed part counts its unread
// messages, as the raw side does), against the page and count statements alone on a raw
// connection, in the same run (goal: at most 3 times the raw queries).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVMessageHistory.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "bench/Core/Business/BenchSupport.h"

namespace quenta {
namespace {

constexpr int kMessages = 100'000;
constexpr const char* kPeer = "13900000002";
constexpr const char* kOtherDialog = "13900000003";
constexpr const char* kUnreadCount = "select count(*) from message_personal where address = ? and readed=0";

// The user's file with one conversation of kMessages read messages, made once.
class Conversation {
public:
    static Conversation& shared() {
        static Conversation conversation;
        return conversation;
    }
    std::filesystem::path file() const { return HVDatabaseManager::getInstance()->innerDatabase()->path(); }

private:
    Conversation() : home_("quenta-bench-conversation-open") {
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
        HVDatabaseManager::getInstance()->inTransactionCatchException([] {
            const auto store = HVDatabaseManager::getInstance()->getPersonalMessageDatabase();
            for (int64_t n = 0; n < kMessages; ++n) {
                HVModelMessage message;
                message.messageType = 1;
                message.address = kPeer;
                message.serverID = 9'000'000'000'000 + n;
                message.date = 1'700'000'000'000 + n / 3 * 1000;
                message.flags = n % 2 + 1;
                message.readed = 1;
                message.msgText = "message number " + std::to_string(n);
                store.insertMessage(message);
            }
        });
        HVUserMessageBuzManager::resetCache();
    }
    BenchHome home_;
};

// The page and count statements alone on a raw connection.
class RawOpen {
public:
    RawOpen() : pages_("message_personal", "address") {
        sqlite3_open_v2(Conversation::shared().file().c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_prepare_v2(db_, pages_.newestStatement().c_str(), -1, &page_, nullptr);
        sqlite3_prepare_v2(db_, kUnreadCount, -1, &count_, nullptr);
    }
    ~RawOpen() {
        sqlite3_finalize(page_);
        sqlite3_finalize(count_);
        sqlite3_close(db_);
    }
    // The number of rows of the page.
    int open() {
        sqlite3_bind_text(page_, 1, kPeer, -1, SQLITE_STATIC);
        sqlite3_bind_int64(page_, 2, HVUserMessageBuzManager::kHistoryPageSize);
        int rows = 0;
        while (sqlite3_step(page_) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(page_, 5));
            ++rows;
        }
        sqlite3_reset(page_);
        sqlite3_bind_text(count_, 1, kPeer, -1, SQLITE_STATIC);
        sqlite3_step(count_);
        benchmark::DoNotOptimize(sqlite3_column_int64(count_, 0));
        sqlite3_reset(count_);
        return rows;
    }

private:
    const HVMessageHistory pages_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
};

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both sides alternately in the same run; the time reported is the manager's. Each iteration starts
// with another conversation open and this one dropped from the conversations' cache, so the manager
// counts the unread messages inside its timed part, as the raw side does.
void BM_OpenConversationAgainstRaw(benchmark::State& state) {
    Conversation::shared();
    RawOpen raw;
    HVUserMessageBuzManager manager;
    double system = 0;
    double baseline = 0;
    for (auto _ : state) {
        HVUserMessageBuzManager::resetDialogMsgCache();
        HVUserMessageBuzManager::defaultPersonalMsgGroupCache().remove(kPeer);
        manager.getMessageList(DialogId::personal(kOtherDialog));  // another conversation was open
        baseline += secondsOf([&] {
            if (raw.open() != HVUserMessageBuzManager::kHistoryPageSize) state.SkipWithError("short raw page");
        });
        const double seconds = secondsOf([&] {
            manager.getMessageList(DialogId::personal(kPeer));
            manager.getMoreHistoryMessage(DialogId::personal(kPeer));
            benchmark::DoNotOptimize(manager.getPersonalMsgGroupByMobile(kPeer)->unReadCount);
        });
        if (manager.getMessageList(DialogId::personal(kPeer))->size() != HVUserMessageBuzManager::kHistoryPageSize) {
            state.SkipWithError("short page");
        }
        system += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["system_us"] = system / iterations * 1e6;
    state.counters["raw_us"] = baseline / iterations * 1e6;
    state.counters["ratio"] = system / baseline;
    state.counters["goal"] = 3;
}
BENCHMARK(BM_OpenConversationAgainstRaw)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace quenta

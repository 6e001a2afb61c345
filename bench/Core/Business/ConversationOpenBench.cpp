// Opening a one-to-one conversation of 100,000 stored messages: the open-dialog cache switched to
// it, its first page of 25 read from the store into the cache, and its unread count, through the
// user-message manager, against the page and count statements alone on a raw connection (goal: at
// most 3 times the raw queries).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

void BM_RawPageAndUnreadCount(benchmark::State& state) {
    const auto path = Conversation::shared().file();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const HVMessageHistory pages("message_personal", "address");
    sqlite3_stmt* page = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, pages.newestStatement().c_str(), -1, &page, nullptr);
    sqlite3_prepare_v2(db, kUnreadCount, -1, &count, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(page, 1, kPeer, -1, SQLITE_STATIC);
        sqlite3_bind_int64(page, 2, HVUserMessageBuzManager::kHistoryPageSize);
        int rows = 0;
        while (sqlite3_step(page) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(page, 5));
            ++rows;
        }
        sqlite3_reset(page);
        sqlite3_bind_text(count, 1, kPeer, -1, SQLITE_STATIC);
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int64(count, 0));
        sqlite3_reset(count);
        if (rows != HVUserMessageBuzManager::kHistoryPageSize) state.SkipWithError("short page");
    }
    sqlite3_finalize(page);
    sqlite3_finalize(count);
    sqlite3_close(db);
}
BENCHMARK(BM_RawPageAndUnreadCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenConversation(benchmark::State& state) {
    Conversation::shared();
    HVUserMessageBuzManager manager;
    for (auto _ : state) {
        state.PauseTiming();
        manager.getMessageList(kOtherDialog);  // another conversation was open
        state.ResumeTiming();
        manager.getMessageList(kPeer);
        manager.getMoreHistoryMessage(kPeer);
        benchmark::DoNotOptimize(manager.getPersonalMsgGroupByMobile(kPeer)->unReadCount);
        if (manager.getMessageList(kPeer)->size() != HVUserMessageBuzManager::kHistoryPageSize) {
            state.SkipWithError("short page");
        }
    }
}
BENCHMARK(BM_OpenConversation)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace quenta

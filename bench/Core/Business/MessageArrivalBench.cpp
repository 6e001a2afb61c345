// 10,000 one-to-one messages arriving as 100 pushes of 100 (5202), stored and announced by the
// user-message manager (one transaction a push, conversations and unread counts after it), against
// raw prepared inserts of the same rows in transactions of 100 into the same file (goal: at least
// 0.5 times the rate of the raw inserts).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "bench/Core/Business/BenchSupport.h"

namespace quenta {
namespace {

constexpr int kPushes = 100;
constexpr int kPerPush = 100;
constexpr int kPeers = 20;
constexpr const char* kInsert =
        "insert into message_personal (address ,group_id ,date ,text,content_type,message_type,message_category,"
        "attach_res_id,attach_name,flags ,send_state ,readed,server_id,refId,mimetype) values "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

using Batch = std::vector<std::shared_ptr<HVModelMessage>>;

std::vector<Batch> makePushes() {
    std::vector<Batch> pushes(kPushes);
    int64_t n = 0;
    for (auto& push : pushes) {
        for (int i = 0; i < kPerPush; ++i, ++n) {
            auto message = std::make_shared<HVModelMessage>();
            message->messageType = 1;
            message->address = "1390000" + std::to_string(1000 + n % kPeers);
            message->dialogId = message->address;
            message->serverID = 9'000'000'000'000 + n;
            message->date = 1'700'000'000'000 + n;
            message->flags = 2;
            message->readed = 0;
            message->state = 0;
            message->contentType = 0;
            message->category = 0;
            message->msgText = "message number " + std::to_string(n);
            push.push_back(message);
        }
    }
    return pushes;
}

// The signed-in user's main file, opened by the database manager.
struct UserFile {
    UserFile() : home("quenta-bench-message-arrival") {
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
    }
    ~UserFile() { HVDatabaseManager::resetInstance(); }
    void clear() const {
        HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase(
            [](SQLiteDatabase& db) { db.executeUpdate("delete from message_personal"); });
    }
    BenchHome home;
};

void BM_RawInsertsInTransactionsOf100(benchmark::State& state) {
    UserFile file;
    const auto pushes = makePushes();
    const auto path = HVDatabaseManager::getInstance()->innerDatabase()->path();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "pragma synchronous=normal", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "delete from message_personal", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        for (const auto& push : pushes) {
            sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
            for (const auto& m : push) {
                bindOrNull(insert, 1, m->address);
                bindOrNull(insert, 2, m->groupID);
                bindOrNull(insert, 3, m->date);
                bindOrNull(insert, 4, m->msgText);
                bindOrNull(insert, 5, m->contentType);
                bindOrNull(insert, 6, m->messageType);
                bindOrNull(insert, 7, m->category);
                bindOrNull(insert, 8, m->attachResID);
                bindOrNull(insert, 9, m->attachmentName);
                bindOrNull(insert, 10, m->flags);
                bindOrNull(insert, 11, m->state);
                bindOrNull(insert, 12, m->readed);
                bindOrNull(insert, 13, m->serverID);
                bindOrNull(insert, 14, m->refId);
                bindOrNull(insert, 15, m->mimeType);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            if (sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPushes * kPerPush);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawInsertsInTransactionsOf100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PushesStoredAndAnnounced(benchmark::State& state) {
    UserFile file;
    for (auto _ : state) {
        state.PauseTiming();
        file.clear();
        HVUserMessageBuzManager::resetCache();
        const auto pushes = makePushes();  // the store writes the local ids into the records
        state.ResumeTiming();
        for (const auto& push : pushes) {
            if (!HVUserMessageBuzManager().addMessages(push)) state.SkipWithError("not stored");
        }
    }
    state.SetItemsProcessed(state.iterations() * kPushes * kPerPush);
}
BENCHMARK(BM_PushesStoredAndAnnounced)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quenta

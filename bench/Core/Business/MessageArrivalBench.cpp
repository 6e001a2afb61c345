// 10,000 one-to-one messages arriving as 100 pushes of 100 (5202), stored and announced by the
// user-message manager (one transaction a push, conversations and unread counts after it), against
// raw prepared inserts of the same rows in transactions of 100 into the same file with the same
// connection settings, in the same run (goal: at least 0.5 times the rate of the raw inserts).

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

using Batch = std::vector<std::shared_ptr<HVModelMessage>>;

std::vector<Batch> makePushes() {
    std::vector<Batch> pushes(kPushes);
    int64_t n = 0;
    for (auto& push : pushes) {
        for (int i = 0; i < kPerPush; ++i, ++n) {
            push.push_back(receivedText("1390000" + std::to_string(1000 + n % kPeers), n, "message number " + std::to_string(n)));
        }
    }
    return pushes;
}

// The signed-in user's main file, opened by the database manager. Each side starts from an empty
// table and an empty write-ahead log: the deletions of the previous round otherwise stay in the log
// for as long as a checkpoint cannot finish, and the next round's inserts then look their pages up
// in a log of tens of megabytes, or run just after a checkpoint that emptied it, which is what made
// the raw side swing between 0.3 and 0.9 s.
struct UserFile {
    UserFile() : home("quenta-bench-message-arrival") {
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
    }
    ~UserFile() { HVDatabaseManager::resetInstance(); }
    void clear() const {
        HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase([](SQLiteDatabase& db) {
            db.executeUpdate("delete from message_personal");
            db.executeQuery("PRAGMA wal_checkpoint(TRUNCATE)").next();
        });
    }
    BenchHome home;
};

// Raw prepared inserts of the pushes' rows, a transaction a push.
class RawInserts {
public:
    explicit RawInserts(const std::filesystem::path& file) : db_(openLikeTheStore(file)) {
        sqlite3_prepare_v2(db_, kRawPersonalMessageInsert, -1, &insert_, nullptr);
    }
    ~RawInserts() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    bool store(const std::vector<Batch>& pushes) {
        bool good = true;
        for (const auto& push : pushes) {
            sqlite3_exec(db_, "begin exclusive transaction", nullptr, nullptr, nullptr);
            for (const auto& m : push) {
                insertRawPersonalMessage(insert_, *m);
            }
            good = sqlite3_exec(db_, "commit transaction", nullptr, nullptr, nullptr) == SQLITE_OK && good;
        }
        return good;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* insert_ = nullptr;
};

// Both sides alternately in the same run, each from an empty table and log; the time reported is
// the manager's.
void BM_PushesAgainstRawInserts(benchmark::State& state) {
    UserFile file;
    RawInserts raw(HVDatabaseManager::getInstance()->innerDatabase()->path());
    double system = 0;
    double baseline = 0;
    for (auto _ : state) {
        file.clear();
        const auto rows = makePushes();
        baseline += secondsOf([&] { return raw.store(rows); }, state);
        file.clear();
        HVUserMessageBuzManager::resetCache();
        const auto pushes = makePushes();  // the store writes the local ids into the records
        const double seconds = secondsOf(
                [&] {
                    bool good = true;
                    for (const auto& push : pushes) good = HVUserMessageBuzManager().addMessages(push) && good;
                    return good;
                },
                state);
        system += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kPushes * kPerPush);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["system_ms"] = system / iterations * 1000;
    state.counters["raw_ms"] = baseline / iterations * 1000;
    state.counters["rate_ratio"] = baseline / system;
    state.counters["goal_at_least"] = 0.5;
}
BENCHMARK(BM_PushesAgainstRawInserts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace quenta

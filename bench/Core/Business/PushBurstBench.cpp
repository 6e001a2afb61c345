// A burst of one-to-one texts pushed back to back into one conversation (5201, one message a push),
// handed to the push services from a thread of their own as the deliveries of the service's answers
// hand them, while this thread runs the main loop that takes the announcements; timed until every
// message is stored and announced. Bursts of 2,000 and 16,000 in each round:
// - growth: the 16,000 burst's time over the 2,000 burst's (goal: at most 10 for 8 times the burst;
//   a store whose cost grows with the conversation grows faster);
// - rate_vs_raw: raw prepared inserts of the same rows in one transaction into the same file, with
//   the same connection settings, over the system's time for the 16,000 burst (goal: at least 0.5).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Core/Business/HVPushServices.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "bench/Core/Business/BenchSupport.h"

namespace quenta {
namespace {

constexpr int kSmallBurst = 2000;
constexpr int kLargeBurst = 16000;
constexpr const char* kPeer = "13900001000";

using Messages = std::vector<std::shared_ptr<HVModelMessage>>;

Messages makeBurst(int size) {
    Messages burst;
    burst.reserve(static_cast<size_t>(size));
    for (int n = 0; n < size; ++n) burst.push_back(receivedText(kPeer, n, "pushed text number " + std::to_string(n)));
    return burst;
}

// The signed-in user's main file, opened by the database manager, and the main loop on this thread.
struct UserFile {
    UserFile() : home("quenta-bench-push-burst") {
        RunLoop::resetMain(std::make_shared<SteadyClock>());
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
    }
    ~UserFile() {
        HVUserMessageBuzManager::resetCache();
        HVDatabaseManager::resetInstance();
        HVSettings::setPrivateSettingsStorage(nullptr);
    }
    // An empty table and an empty write-ahead log for each side (see MessageArrivalBench).
    void clear() const {
        HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase([](SQLiteDatabase& db) {
            db.executeUpdate("delete from message_personal");
            db.executeQuery("PRAGMA wal_checkpoint(TRUNCATE)").next();
        });
        HVUserMessageBuzManager::resetCache();
    }
    BenchHome home;
};

bool rawInserts(const std::filesystem::path& file, const Messages& rows) {
    sqlite3* db = openLikeTheStore(file);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, kRawPersonalMessageInsert, -1, &insert, nullptr);
    sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
    for (const auto& m : rows) {
        insertRawPersonalMessage(insert, *m);
    }
    const bool good = sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return good;
}

// The burst pushed from a thread of its own; this thread runs the main loop until every message was
// announced and the unread count shows them all.
bool pushBurst(const Messages& burst) {
    std::atomic<int> announced{0};
    HVNotificationCenter::addObserver(&announced, [&](const Notification&) { ++announced; },
                                      HVUserMessageBuzManager::kCurrentMessage);
    std::thread deliveries([&burst] {
        HVPushServices services;
        for (const auto& message : burst) services.addMessage(message, 0);
    });
    const auto total = static_cast<int64_t>(burst.size());
    RunLoop& loop = RunLoop::main();
    const bool done = loop.runUntil(
            [&] {
                return announced == total &&
                       HVUserMessageBuzManager().getPersonalMsgGroupByMobile(std::string(kPeer))->unReadCount == total;
            },
            loop.clock().now() + std::chrono::minutes(5));
    deliveries.join();
    loop.runPending();
    HVNotificationCenter::removeObserver(&announced);
    return done;
}

void BM_PushBurstIntoOneConversation(benchmark::State& state) {
    UserFile file;
    const auto path = HVDatabaseManager::getInstance()->innerDatabase()->path();
    double small = 0;
    double large = 0;
    double raw = 0;
    for (auto _ : state) {
        file.clear();
        const auto smallBurst = makeBurst(kSmallBurst);
        small += secondsOf([&] { return pushBurst(smallBurst); }, state);
        file.clear();
        const auto rows = makeBurst(kLargeBurst);
        raw += secondsOf([&] { return rawInserts(path, rows); }, state);
        file.clear();
        const auto largeBurst = makeBurst(kLargeBurst);
        const double seconds = secondsOf([&] { return pushBurst(largeBurst); }, state);
        large += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ms_2000"] = small / iterations * 1000;
    state.counters["ms_16000"] = large / iterations * 1000;
    state.counters["raw_ms_16000"] = raw / iterations * 1000;
    state.counters["growth"] = large / small;
    state.counters["growth_goal_at_most"] = 10;
    state.counters["rate_vs_raw"] = raw / large;
    state.counters["rate_goal_at_least"] = 0.5;
}
BENCHMARK(BM_PushBurstIntoOneConversation)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace quenta

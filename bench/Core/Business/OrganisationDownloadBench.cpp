// The organisation directory of 3 organisations, 5,000 branches and 100,000 members downloaded
// from the local service over a real socket (status, organisation, 53 branch pages and 51 member
// pages of 2,000) and exported into the live tables with codes, levels and paths, against raw
// prepared inserts of the same rows into the same tables in one transaction (goal: at most 3 times
// the raw inserts, the service's own work and the transfer included). The counter peak_MiB is how
// far the process's resident memory rose above the signed-in idle client during a download
// (goal: at most 64 MiB; the in-process service's pages count too). Then the reads: browsing the
// 10,000 member entries of one node row by row through the member window (goal: p99 under 1 ms
// per row) and the first 50 hits of the search "138" and of a two-character name (goal: under
// 16 ms).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVOrganizationIndexes.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/RunLoop.h"
#include "bench/Core/Business/BenchSupport.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/OrganisationDesk.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta {
namespace {

constexpr const char* kMobile = "13900000001";
constexpr const char* kPassword = "bench";
const service::OrganisationDesk::Size kSize{3, 5000, 100000, 21};

// A signed-in client against an in-process service with the generated directory.
class SignedInClient {
public:
    SignedInClient() : home_(std::filesystem::temp_directory_path() / "quenta-bench-organisation") {
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        DataLocations::setHome(home_);
        desk_.addAccount(kMobile, kPassword);
        directory_.generate(kMobile, kSize);
        const uint16_t port = service_.start();
        setenv("QUENTA_SERVICE_HOST", "127.0.0.1", 1);
        setenv("QUENTA_SERVICE_PORT", std::to_string(port).c_str(), 1);
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->loginWithName(kMobile, kPassword);
        HVDatabaseManager::resetInstance();
        HVOrganizaionManager::reset();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++downloads_; }, HVOrganizaionManager::kDownloaded);
        SessionMaintainer::getInstance()->connect();
        RunLoop::main().runUntil([] { return SessionMaintainer::getInstance()->isOnline(); },
                                 RunLoop::main().clock().now() + std::chrono::seconds(30));
    }
    ~SignedInClient() {
        HVNotificationCenter::removeObserver(this);
        SessionMaintainer::getInstance()->disConnect();
        SessionMaintainer::resetInstance();
        HVOrganizaionManager::reset();
        HVDatabaseManager::resetInstance();
        service_.stop();
        DataLocations::setHome({});
        std::filesystem::remove_all(home_);
    }
    bool online() const { return SessionMaintainer::getInstance()->isOnline(); }

    // A whole download (everything flagged: the stored time is cleared first).
    bool download() {
        HVSettings::getInstance()->setPrivateSettings(HVOrganizaionManager::kOrgLastSyncTimeKey, std::nullopt);
        const int before = downloads_;
        HVOrganizaionManager::getInstance()->getNewestOrgFromServer();
        return RunLoop::main().runUntil([&] { return downloads_ > before; },
                                        RunLoop::main().clock().now() + std::chrono::minutes(5));
    }
    const std::filesystem::path& home() const { return home_; }

private:
    std::filesystem::path home_;
    service::LocalService service_{RunLoop::main()};
    service::SessionDesk desk_{service_};
    service::OrganisationDesk directory_{service_, desk_};
    int downloads_ = 0;
};

void BM_DownloadAndExport(benchmark::State& state) {
    SignedInClient client;
    if (!client.online()) return state.SkipWithError("not signed in");
    int64_t peak = 0;
    for (auto _ : state) {
        const int64_t idle = statusKilobytes("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here on
        if (!client.download()) state.SkipWithError("no download");
        peak = std::max(peak, statusKilobytes("VmHWM") - idle);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["members"] = HVOrganizationBuzManager::numberOfMembersForSearchKey("1", std::nullopt, std::nullopt);
}
BENCHMARK(BM_DownloadAndExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RawPreparedInserts(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quenta-bench-organisation-raw";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto queue = HVDbHelper("HalvoOrg.db", HVDbSchema::kVersion, folder).getDataBase();
    HVOrganizationIndexes::createIndexes(*queue);
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder / "HalvoOrg.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* node = nullptr;
    sqlite3_stmt* member = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into organizationTree(struct_id, parent_id, org_id, name, status, type, member_id, seq, "
                       "code, level, path) values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
                       -1, &node, nullptr);
    sqlite3_prepare_v2(db,
                       "insert into organizationMember(member_id, org_id, name, mobile, position, role_code, seq, "
                       "status, registered) values (?, ?, ?, ?, ?, ?, ?, 0, 1)",
                       -1, &member, nullptr);
    const int64_t branches = kSize.branches;
    const int64_t members = kSize.members;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "delete from organizationTree; delete from organizationMember", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        for (int64_t id = 1; id <= branches + members; ++id) {
            const bool entry = id > branches;
            const std::string code = "n_1-n0001_" + std::to_string(id);
            sqlite3_bind_int64(node, 1, id);
            sqlite3_bind_int64(node, 2, id == 1 ? 0 : 1 + id % 97);
            sqlite3_bind_int64(node, 3, 7001 + id % 3);
            sqlite3_bind_text(node, 4, "研发部", -1, SQLITE_STATIC);
            sqlite3_bind_int64(node, 5, entry ? 1 : 0);
            sqlite3_bind_int64(node, 6, entry ? id - branches : 0);
            sqlite3_bind_int64(node, 7, id % 50);
            sqlite3_bind_text(node, 8, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(node, 9, 2);
            sqlite3_bind_text(node, 10, entry ? nullptr : "组织1-研发部", -1, SQLITE_STATIC);
            sqlite3_step(node);
            sqlite3_reset(node);
            if (!entry) continue;
            const std::string mobile = "138" + std::to_string(10000000 + id);
            sqlite3_bind_int64(member, 1, id - branches);
            sqlite3_bind_int64(member, 2, 7001 + id % 3);
            sqlite3_bind_text(member, 3, "王小明", -1, SQLITE_STATIC);
            sqlite3_bind_text(member, 4, mobile.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(member, 5, "工程师", -1, SQLITE_STATIC);
            sqlite3_bind_text(member, 6, "R1", -1, SQLITE_STATIC);
            sqlite3_bind_int64(member, 7, id % 50);
            sqlite3_step(member);
            sqlite3_reset(member);
        }
        if (sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_finalize(node);
    sqlite3_finalize(member);
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RawPreparedInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// p99 of the times to read each of 10,000 member entries of one node in order.
void BM_BrowseTenThousandEntries(benchmark::State& state) {
    SignedInClient client;
    if (!client.online() || !client.download()) return state.SkipWithError("no directory");
    // A node of 10,000 entries: the entries of the first organisation's root moved there.
    const auto queue = HVOrganizaionManager::getInstance()->dbQueue();
    int64_t node = 0;
    queue->updateDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet root = db.executeQuery("select struct_id, code from organizationTree where parent_id = 0 limit 1");
        if (!root.next()) return;
        node = root.longForColumn(0);
        const std::string code = root.stringForColumn(1);
        root.close();
        db.executeUpdate("update organizationTree set parent_id = ?, code = ? || '-m_' || name || struct_id where struct_id in "
                         "(select struct_id from organizationTree where type = 1 limit 10000)",
                         node, code);
    });
    HVOrganizationBuzManager::resetCache();
    const uint32_t count = HVOrganizationBuzManager::numberOfMembersInNode(node);
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (uint32_t index = 0; index < count; ++index) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(HVOrganizationBuzManager::memberAtIndex(index, node));
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        HVOrganizationBuzManager::resetCache();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["rows"] = count;
    state.counters["p99_us"] = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
    state.counters["branch_member_count_us"] = [&] {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(HVOrganizationBuzManager::getOrganizationStructByID(node));
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }();
}
BENCHMARK(BM_BrowseTenThousandEntries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The first 50 hits of a search, one row at a time as the search list reads them.
void BM_SearchFirstFiftyHits(benchmark::State& state, const char* key) {
    SignedInClient client;
    if (!client.online() || !client.download()) return state.SkipWithError("no directory");
    for (auto _ : state) {
        state.PauseTiming();
        HVOrganizationBuzManager::resetCache();  // every search starts cold
        state.ResumeTiming();
        for (uint32_t row = 0; row < 50; ++row) {
            benchmark::DoNotOptimize(HVOrganizationBuzManager::memberForSearchAtRow(row, key, std::nullopt, std::nullopt));
        }
    }
}
BENCHMARK_CAPTURE(BM_SearchFirstFiftyHits, digits, "138")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SearchFirstFiftyHits, name, "王伟")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quenta

// The organisation directory of 3 organisations, 5,000 branches and 100,000 members downloaded
// from the local service over a real socket (status, organisation, 53 branch pages and 51 member
// pages of 2,000) and exported into the live tables with codes, levels, paths and the name grams of
// the member search, against raw prepared inserts of the same rows (read back from the store's
// file: tree rows, members and grams) into the same tables with the same indexes and connection
// settings in one transaction, in the same run (goal: at most 1.5 times the raw inserts, the
// service's own work and the transfer included). The counter peak_MiB is how far the process's
// resident memory rose above the signed-in idle client during a download (goal: at most 64 MiB;
// the in-process service's pages count too). Then the reads: browsing the 10,000 member entries of
// one node row by row through the member window after a warm-up (goals: p99 under 1 ms per row,
// and the longest window refill at most 3 times the median refill), and the first 50 hits of a
// two-character name against those of the digits "138", each search cold (goal: at most 3 times).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVOrganizationIndexes.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "bench/Core/Business/BenchSupport.h"
#include "bench/Core/Business/SignedInDirectoryClient.h"

namespace quenta {
namespace {

// The rows of one table as read back from the store's file, to be inserted raw.
struct Rows {
    std::string insert;
    int columns = 0;
    std::vector<std::variant<std::monostate, int64_t, std::string>> values;  // row after row
};

Rows readBack(sqlite3* db, const std::string& table, const std::string& columns, const std::string& order) {
    Rows rows;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, ("select " + columns + " from " + table + " order by " + order).c_str(), -1, &select, nullptr);
    rows.columns = sqlite3_column_count(select);
    std::string marks;
    for (int c = 0; c < rows.columns; ++c) marks += c ? ", ?" : "?";
    rows.insert = "insert into " + table + "(" + columns + ") values (" + marks + ")";
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < rows.columns; ++c) {
            switch (sqlite3_column_type(select, c)) {
                case SQLITE_NULL: rows.values.emplace_back(std::monostate{}); break;
                case SQLITE_INTEGER: rows.values.emplace_back(static_cast<int64_t>(sqlite3_column_int64(select, c))); break;
                default: rows.values.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, c)))); break;
            }
        }
    }
    sqlite3_finalize(select);
    return rows;
}

void insertRaw(sqlite3* db, const Rows& rows) {
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, rows.insert.c_str(), -1, &insert, nullptr);
    for (size_t at = 0; at < rows.values.size(); at += static_cast<size_t>(rows.columns)) {
        for (int c = 0; c < rows.columns; ++c) {
            const auto& value = rows.values[at + static_cast<size_t>(c)];
            if (const auto* number = std::get_if<int64_t>(&value)) {
                sqlite3_bind_int64(insert, c + 1, *number);
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                sqlite3_bind_text(insert, c + 1, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_null(insert, c + 1);
            }
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

// A file with the organisation file's schema and indexes, written by a raw connection with the
// store's settings. The name-gram triggers are dropped: the grams are among the rows inserted, and a
// trigger on insert, even one whose condition is false, costs each single-row insert statement some
// 40 us of setting up its program (4 s of 100,000 members), which the store's one set-based copy of
// the members pays once.
class RawFile {
public:
    RawFile() : folder_(std::filesystem::temp_directory_path() / "quenta-bench-organisation-raw") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The schema as the store makes it; then the raw connection is the file's only one, so
        // that its checkpoints are not held back by another connection's reads.
        {
            const auto queue = HVDbHelper("HalvoOrg.db", HVDbSchema::kVersion, folder_).getDataBase();
            HVOrganizationIndexes::createIndexes(*queue);
        }
        db_ = openLikeTheStore(folder_ / "HalvoOrg.db");
        sqlite3_exec(db_,
                     "PRAGMA cache_size = -8192; DROP TRIGGER organizationMember_name_gram_insert; DROP TRIGGER "
                     "organizationMember_name_gram_delete; DROP TRIGGER organizationMember_name_gram_update",
                     nullptr, nullptr, nullptr);
    }
    ~RawFile() {
        sqlite3_close(db_);
        std::filesystem::remove_all(folder_);
    }
    // Seconds to insert the rows in one transaction into the emptied tables; `each` gets the
    // seconds of each table's inserts added.
    double insert(std::vector<double>& each, const std::vector<Rows>& tables) {
        sqlite3_exec(db_,
                     "delete from organizationTree; delete from organizationMember; delete from "
                     "organizationMember_name_gram; PRAGMA wal_checkpoint(TRUNCATE)",
                     nullptr, nullptr, nullptr);
        const auto start = std::chrono::steady_clock::now();
        sqlite3_exec(db_, "begin exclusive transaction", nullptr, nullptr, nullptr);
        each.resize(tables.size());
        for (size_t table = 0; table < tables.size(); ++table) {
            const auto begun = std::chrono::steady_clock::now();
            insertRaw(db_, tables[table]);
            each[table] += std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        }
        sqlite3_exec(db_, "commit transaction", nullptr, nullptr, nullptr);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
};

std::vector<Rows> storedRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::vector<Rows> tables{
            readBack(db, "organizationTree",
                     "struct_id, parent_id, org_id, name, status, type, member_id, seq, create_time, modify_time, code, level, path",
                     "id"),
            readBack(db, "organizationMember",
                     "member_id, org_id, name, photo_res_id, company, position, mobile, telephone, email, fax, address, "
                     "role_code, seq, status, create_time, modify_time, registered",
                     "id"),
            readBack(db, "organizationMember_name_gram", "gram, name, member_id, org_id", "gram, name, member_id")};
    sqlite3_close(db);
    return tables;
}

void BM_DownloadAgainstRawInserts(benchmark::State& state) {
    SignedInClient client;
    if (!client.online()) return state.SkipWithError("not signed in");
    RawFile raw;
    int64_t peak = 0;
    double system = 0;
    double baseline = 0;
    std::vector<double> each;  // tree rows, members, grams
    for (auto _ : state) {
        const int64_t idle = statusKilobytes("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here on
        const auto start = std::chrono::steady_clock::now();
        if (!client.download()) state.SkipWithError("no download");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peak = std::max(peak, statusKilobytes("VmHWM") - idle);
        system += seconds;
        state.SetIterationTime(seconds);
        baseline += raw.insert(each, storedRows(std::filesystem::path(HVSettings::getInstance()->getCurrDBPath().value_or("")) /
                                          HVOrganizaionManager::kFileName));
    }
    reportAgainstRaw(state, system, baseline, 1.5);
    const double iterations = static_cast<double>(state.iterations());
    for (size_t table = 0; table < each.size(); ++table) {
        state.counters[std::array{"raw_tree_ms", "raw_members_ms", "raw_grams_ms"}[table]] = each[table] / iterations * 1000;
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["members"] = HVOrganizationBuzManager::database().numberOfMembers();
}
BENCHMARK(BM_DownloadAgainstRawInserts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The reads of one pass over every entry of a node in order: each read's time, the refills (later
// reads of a row the member window did not hold, which load a window or wait for the prefetch that
// is loading it) and the first read, which opens the node (counts its entries and fills the first
// window, with nothing to prefetch from). The window is let go at the end.
struct BrowsePass {
    std::vector<double> micros;
    std::vector<double> refills;
    double firstFill = 0;
};

BrowsePass browse(int64_t node, uint32_t count) {
    BrowsePass pass;
    const auto& window = HVOrganizationBuzManager::getMemberCache();
    for (uint32_t index = 0; index < count; ++index) {
        const bool held = index > 0 && window->structId() == Number(node) &&
                          window->cache()->cachedRow(static_cast<int32_t>(index)).has_value();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(HVOrganizationBuzManager::memberAtIndex(index, node));
        const double spent = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        pass.micros.push_back(spent);
        if (index == 0) pass.firstFill = spent;
        else if (!held) pass.refills.push_back(spent);
    }
    HVOrganizationBuzManager::resetCache();
    return pass;
}

// Every window of the node loaded once by the row cache's own thread, as its prefetch does, and
// the window let go once they are done.
void loadEveryWindowOnTheCachesThread(int64_t node, uint32_t count) {
    HVOrganizationBuzManager::numberOfMembersInNode(node);
    const auto& cache = HVOrganizationBuzManager::getMemberCache()->cache();
    const int32_t quarter = cache->ringSize() / 4;
    for (int32_t first = 0; first < static_cast<int32_t>(count); first += quarter) cache->prefetchWindow(first, quarter);
    HVOrganizationBuzManager::resetCache();  // waits for the loads queued before it
}

double atPermille(std::vector<double> values, size_t permille) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * permille / 1000)];
}

// Every read of each of 10,000 member entries of one node in order, in passes: p99 and p99.9 of all
// reads, the median and the longest refill, and the longest first fill. The process's first pass
// is reported on its own (cold_*) and kept out of the goal, and so is a warm-up in which the row
// cache's thread loads every window once: the first windows a thread loads grow its heap, and the
// read connection's page cache, by a window's worth of fresh pages each (60 to 90 page faults, some
// 25 us each on this machine), a one-time cost of the process rather than a refill that stands out
// while browsing.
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
    const BrowsePass cold = browse(node, count);
    loadEveryWindowOnTheCachesThread(node, count);
    BrowsePass passes;
    for (auto _ : state) {
        BrowsePass pass = browse(node, count);
        passes.micros.insert(passes.micros.end(), pass.micros.begin(), pass.micros.end());
        passes.refills.insert(passes.refills.end(), pass.refills.begin(), pass.refills.end());
        passes.firstFill = std::max(passes.firstFill, pass.firstFill);
    }
    const double longest = passes.refills.empty() ? 0 : *std::max_element(passes.refills.begin(), passes.refills.end());
    const double median = atPermille(passes.refills, 500);
    state.counters["rows"] = count;
    state.counters["p99_us"] = atPermille(passes.micros, 990);
    state.counters["p999_us"] = atPermille(passes.micros, 999);
    state.counters["refills"] = static_cast<double>(passes.refills.size());
    state.counters["median_refill_us"] = median;
    state.counters["longest_refill_us"] = longest;
    state.counters["first_fill_us"] = passes.firstFill;
    state.counters["ratio"] = median > 0 ? longest / median : 0;
    state.counters["goal"] = 3;
    state.counters["cold_median_refill_us"] = atPermille(cold.refills, 500);
    state.counters["cold_longest_refill_us"] = cold.refills.empty() ? 0 : *std::max_element(cold.refills.begin(), cold.refills.end());
    state.counters["branch_member_count_us"] = [&] {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(HVOrganizationBuzManager::getOrganizationStructByID(node));
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }();
}
BENCHMARK(BM_BrowseTenThousandEntries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The first 50 hits of a search, one row at a time as the search list reads them, from a cold
// window: seconds.
double firstFiftyHits(const char* key) {
    HVOrganizationBuzManager::resetCache();
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t row = 0; row < 50; ++row) {
        benchmark::DoNotOptimize(HVOrganizationBuzManager::memberForSearchAtRow(row, key, std::nullopt, std::nullopt));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A two-character name against digits, alternately, in the same run; the time reported is the
// name's.
void BM_SearchNameAgainstDigits(benchmark::State& state) {
    SignedInClient client;
    if (!client.online() || !client.download()) return state.SkipWithError("no directory");
    double name = 0;
    double digits = 0;
    for (auto _ : state) {
        digits += firstFiftyHits("138");
        const double seconds = firstFiftyHits("王伟");
        name += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["name_ms"] = name / iterations * 1000;
    state.counters["digits_ms"] = digits / iterations * 1000;
    state.counters["ratio"] = name / digits;
    state.counters["goal"] = 3;
}
BENCHMARK(BM_SearchNameAgainstDigits)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

}  // namespace
}  // namespace quenta

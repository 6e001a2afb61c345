// Bulk inserts through the database queue against the same inserts on the bare SQLite API with
// one prepared statement (goal: the queue at least 0.8 times the raw rate), and reads through the
// read connection with and without an open write transaction (goal: the open transaction does not slow
// them).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta {
namespace {

// Measures what HVDatabaseQueue adds to plain SQLite for bulk inserts, and whether a write
// transaction left open disturbs reads. The insert benchmarks write the same generated rows to a
// table of the same shape, empty it with the timer paused, and commit once per iteration. The read
// benchmark fills a small table and can park a second thread inside a transaction until the reads
// are over. Each run works on its own temporary file, which BenchFile removes before and after.
constexpr int kRows = 100'000;
constexpr const char* kCreate =
    "create table row10 (id integer primary key autoincrement, a integer, b integer, c integer, d real, "
    "e text, f text, g text, h text, i integer, j text)";
// The id is left out, so SQLite assigns it. The ten placeholders follow the order of the fields in
// Row, and both the raw binds and the queue's arguments rely on that order.
constexpr const char* kInsert = "insert into row10 (a,b,c,d,e,f,g,h,i,j) values (?,?,?,?,?,?,?,?,?,?)";

struct Row {
    int64_t a, b, c;
    double d;
    std::string e, f, g, h;
    int64_t i;
    std::string j;
};

// Built once and shared, so the insert benchmarks call it ahead of their loops to keep this work
// out of the timing.
const std::vector<Row>& rows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> made;
        made.reserve(kRows);
        for (int n = 0; n < kRows; ++n) {
            // The largest product, 99,999 * 7919 = 791,892,081, still fits an int. Row 2 gets the
            // text "15838", so its first string is "name 15838".
            const std::string text = std::to_string(n * 7919);
            made.push_back({n, int64_t{n} * 1000, n % 7, n * 0.5, "name " + text, "13800" + text, "sign of " + text,
                            "res-" + text, 1'700'000'000'000 + n, "a longer piece of text for row " + text});
        }
        return made;
    }();
    return rows;
}

class BenchFile {
public:
    explicit BenchFile(const char* name)
        : path_(std::filesystem::temp_directory_path() / (std::string("quenta-bench-") + name + ".db")) {
        removeFiles();
    }
    ~BenchFile() { removeFiles(); }
    const std::filesystem::path& path() const { return path_; }

private:
    void removeFiles() {
        // In write-ahead mode SQLite keeps "-wal" and "-shm" files beside the database, so
        // leftovers of an interrupted run go with it. Removing a file that does not exist is not
        // an error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
    }
    std::filesystem::path path_;
};

void requireOk(int result, sqlite3* db, benchmark::State& state) {
    // An insert ends with SQLITE_DONE while exec and prepare answer SQLITE_OK, so one check serves
    // them all. It must directly follow the call, as sqlite3_errmsg describes the connection's
    // latest one.
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) state.SkipWithError(sqlite3_errmsg(db));
}

void BM_InsertRawSQLite(benchmark::State& state) {
    BenchFile file("raw");
    rows();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.path().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite cannot switch to write-ahead logging inside a transaction, so this comes before the
    // first begin.
    requireOk(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), db, state);
    requireOk(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr), db, state);
    sqlite3_stmt* insert = nullptr;
    requireOk(sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr), db, state);
    for (auto _ : state) {
        state.PauseTiming();
        // Because of autoincrement, the ids do not restart after the delete: the second iteration
        // begins at 100,001.
        requireOk(sqlite3_exec(db, "delete from row10", nullptr, nullptr, nullptr), db, state);
        state.ResumeTiming();
        requireOk(sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr), db, state);
        for (const Row& row : rows()) {
            sqlite3_bind_int64(insert, 1, row.a);
            sqlite3_bind_int64(insert, 2, row.b);
            sqlite3_bind_int64(insert, 3, row.c);
            sqlite3_bind_double(insert, 4, row.d);
            // SQLITE_STATIC avoids a copy of each string; it holds because the rows live in a
            // static vector that outlasts the statement.
            sqlite3_bind_text(insert, 5, row.e.data(), static_cast<int>(row.e.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, row.f.data(), static_cast<int>(row.f.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, row.g.data(), static_cast<int>(row.g.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 8, row.h.data(), static_cast<int>(row.h.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 9, row.i);
            sqlite3_bind_text(insert, 10, row.j.data(), static_cast<int>(row.j.size()), SQLITE_STATIC);
            requireOk(sqlite3_step(insert), db, state);
            // Without the reset, the binds for the next row would be refused. The old values stay
            // bound, but all ten are overwritten.
            sqlite3_reset(insert);
        }
        requireOk(sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr), db, state);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertRawSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InsertThroughQueue(benchmark::State& state) {
    BenchFile file("queue");
    rows();
    auto queue = HVDatabaseQueue::databaseQueueWithPath(file.path());
    queue->updateDatabase([](SQLiteDatabase& db) { db.executeUpdate(kCreate); });
    for (auto _ : state) {
        state.PauseTiming();
        queue->updateDatabase([](SQLiteDatabase& db) { db.executeUpdate("delete from row10"); });
        state.ResumeTiming();
        // As a data-access class does it: one write call per row, inside the caller's transaction.
        const bool rolledBack = queue->inTransaction([&](SQLiteDatabase&, bool& rollback) {
            for (const Row& row : rows()) {
                // This call is nested in inTransaction on the same thread, so the queue has to let
                // the thread that holds the transaction enter again.
                queue->updateDatabase([&](SQLiteDatabase& db) {
                    if (!db.executeUpdate(kInsert, row.a, row.b, row.c, row.d, row.e, row.f, row.g, row.h, row.i, row.j)) {
                        // One failed row marks the whole batch for rollback. The remaining rows
                        // are still tried, and the result is checked once after the transaction.
                        rollback = true;
                    }
                });
            }
        });
        if (rolledBack) state.SkipWithError("the transaction did not commit");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertThroughQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads of single rows through the read connection; with an argument of 1 another thread holds a write
// transaction open (with an uncommitted insert) the whole time.
void BM_ReadThroughQueue(benchmark::State& state) {
    BenchFile file(state.range(0) ? "read-during-write" : "read-idle");
    auto queue = HVDatabaseQueue::databaseQueueWithPath(file.path());
    // The file is new, so these rows get the ids 1 to 1000 that the reads below ask for.
    queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        db.executeUpdate(kCreate);
        for (int n = 0; n < 1000; ++n) {
            const Row& row = rows()[n];
            db.executeUpdate(kInsert, row.a, row.b, row.c, row.d, row.e, row.f, row.g, row.h, row.i, row.j);
        }
    });

    // The mutex guards writing and done, the two flags by which the threads signal each other.
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false, done = false;
    std::thread writer;
    if (state.range(0)) {
        writer = std::thread([&] {
            queue->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
                db.executeUpdate(kInsert, 1, 2, 3, 4.0, "e", "f", "g", "h", 9, "j");
                std::unique_lock lock(mutex);
                writing = true;
                changed.notify_all();
                // Waiting inside the callback keeps the transaction open. The wait releases the
                // mutex, so the main thread can take it to set done.
                changed.wait(lock, [&] { return done; });
                rollback = true;
            });
        });
        std::unique_lock lock(mutex);
        // Holds back the timed loop until the insert has been made. The condition is tested before
        // sleeping, so a notification sent earlier is not missed.
        changed.wait(lock, [&] { return writing; });
    }
    int64_t id = 0;
    for (auto _ : state) {
        std::string text;
        // With the writer parked, this read must not wait for its transaction: done is set only
        // after the loop, so both threads would hang.
        queue->queryInDatabase([&](SQLiteDatabase& db) {
            // Cycles through the stored rows: id 0 reads row 1, 999 reads row 1000, and 1000
            // starts again at row 1.
            SQLiteResultSet result = db.executeQuery("select j from row10 where id = ?", id % 1000 + 1);
            if (result.next()) text = result.stringForColumn(0);
        });
        // Column j is filled in every row, so an empty text means that no row came back.
        if (text.empty()) state.SkipWithError("row not found");
        ++id;
    }
    if (writer.joinable()) {
        {
            // The lock ends with this block, before join: the writer needs the mutex to return
            // from its wait, so joining while holding it would deadlock.
            std::lock_guard lock(mutex);
            done = true;
        }
        changed.notify_all();
        writer.join();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadThroughQueue)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace quenta

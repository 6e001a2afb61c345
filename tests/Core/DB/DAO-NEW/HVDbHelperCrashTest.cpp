#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <set>

#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

constexpr int kKills = 50;
constexpr int kRowsPerTransaction = 5;

// The child's work: transactions of kRowsPerTransaction rows into the user's main file, each row
// with the transaction's number as group_id, each number written to `reports` once committed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& folder, int64_t firstTransaction, int reports) {
    HVDbHelper helper("Halvo18.db", HVDbSchema::kVersion, folder);
    const std::shared_ptr<HVDatabaseQueue> queue = helper.getDataBase();
    if (!queue) _exit(2);
    const std::string payload(50, 'p');
    for (int64_t transaction = firstTransaction;; ++transaction) {
        const bool rolledBack = queue->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
            for (int row = 0; row < kRowsPerTransaction && !rollback; ++row) {
                rollback = !db.executeUpdate("insert into message (group_id, date, text) values (?,?,?)", transaction,
                                             row, payload);
            }
        });
        if (rolledBack) _exit(3);
        const std::string report = std::to_string(transaction) + "\n";
        if (write(reports, report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(4);
    }
}

// A child process running writeUntilKilled, whose reports are read line by line. It is forked
// while the test holds no database connection or queue thread.
class WriterProcess {
public:
    WriterProcess(const std::filesystem::path& folder, int64_t firstTransaction) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(ends[0]);
            writeUntilKilled(folder, firstTransaction, ends[1]);
        }
        close(ends[1]);
        reports_ = fdopen(ends[0], "r");
    }
    ~WriterProcess() { std::fclose(reports_); }

    // The next transaction the writer reported committed; none once it has ended.
    std::optional<int64_t> nextReport() {
        char line[32];
        if (!std::fgets(line, sizeof line, reports_)) return std::nullopt;
        return std::atoll(line);
    }
    // Kills the writer; answers whether it was still running (had not failed on its own).
    bool kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = 0;
    FILE* reports_ = nullptr;
};

int64_t scalar(SQLiteDatabase& db, const std::string& sql) {
    SQLiteResultSet rows = db.executeQuery(sql);
    return rows.next() ? rows.longForColumn(0) : -1;
}

// The file after a crash: sound, either without schema or with all of it, every reported
// transaction whole and no transaction in part.
void expectConsistent(const std::filesystem::path& file, const std::set<int64_t>& committed) {
    SQLiteDatabase db(file);
    ASSERT_TRUE(db.open(SQLiteDatabase::OpenMode::ReadWriteCreate)) << db.lastErrorMessage();
    SQLiteResultSet check = db.executeQuery("PRAGMA integrity_check");
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.stringForColumn(0), "ok");
    check.close();

    const int64_t version = scalar(db, "PRAGMA user_version");
    const int64_t tables = scalar(db, "select count(*) from sqlite_master where type = 'table' and name not like 'sqlite_%'");
    if (version != HVDbSchema::kVersion) {
        EXPECT_EQ(version, 0);
        EXPECT_EQ(tables, 0) << "schema created in part";
        EXPECT_TRUE(committed.empty());
        return;
    }
    EXPECT_EQ(tables, 24);
    std::set<int64_t> present;
    SQLiteResultSet groups = db.executeQuery("select group_id, count(*) from message group by group_id");
    while (groups.next()) {
        present.insert(groups.longForColumn(0));
        EXPECT_EQ(groups.intForColumn(1), kRowsPerTransaction) << "transaction " << groups.longForColumn(0) << " in part";
    }
    for (int64_t transaction : committed) EXPECT_TRUE(present.count(transaction)) << "lost " << transaction;
}

// The test kills processes; it does not cut the power. What a killed writer handed to the kernel
// survives it on any file system, so the file lives in memory where the system offers that,
// sparing the test the disk flushes of every commit.
class MemoryFolder {
public:
    MemoryFolder() {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        path_ = base / ("quenta-crash-" + std::to_string(getpid()));
        std::filesystem::create_directories(path_);
    }
    ~MemoryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(HVDbHelperCrashTest, AWriterKilledAtRandomMomentsLeavesEveryReportedTransactionWholeAndNoneInPart) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // What it checks happens between processes, where the sanitizers see nothing, while forked
    // children of a sanitizer build run many times slower; the writer's code runs under them in
    // the other tests.
    GTEST_SKIP() << "not run in sanitizer builds";
#endif
    MemoryFolder folder;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::set<int64_t> committed;
    for (int round = 0; round < kKills && !::testing::Test::HasFailure(); ++round) {
        WriterProcess writer(folder.path(), int64_t{round} * 1'000'000);
        // Killed while it starts (creating the schema, the first time) or after a few commits.
        const int reportsBeforeKill = std::uniform_int_distribution<int>(0, 3)(random);
        for (int seen = 0; seen < reportsBeforeKill; ++seen) {
            const std::optional<int64_t> report = writer.nextReport();
            if (!report) break;
            committed.insert(*report);
        }
        EXPECT_TRUE(writer.kill()) << "the writer stopped on its own";
        while (const std::optional<int64_t> report = writer.nextReport()) committed.insert(*report);
        expectConsistent(folder.path() / "Halvo18.db", committed);
    }
    EXPECT_FALSE(committed.empty());
}

}  // namespace
}  // namespace quenta

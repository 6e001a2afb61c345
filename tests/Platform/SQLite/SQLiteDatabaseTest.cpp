/*
 * Exercises the SQLite wrapper on real database files in temporary folders, since locks, page
 * limits and open failures need a file. The first group shares a fixture with one open database
 * and one table, and covers binding, column lookup, cached statements, error reporting,
 * transactions and savepoints. The second opens its own databases, because it tests failing opens
 * and several connections to the same file. Statements that fail on purpose are followed by a
 * successful one or a row count, which shows that the error was cleared or that nothing was
 * stored. The lock wait deadline is static state of the class, so the test that sets it also has
 * to clear it.
 */
#include "Platform/SQLite/SQLiteDatabase.h"

#include <sqlite3.h>

#include <fstream>
#include <future>
#include <thread>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "tests/support/SlowBuildFactor.h"
#include "tests/support/TestEnvironment.h"

using namespace std::chrono_literals;

namespace quenta {
namespace {

class SQLiteDatabaseTest : public ::testing::Test {
protected:
    SQLiteDatabaseTest() : db(folder.path() / "test.db") {
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(db.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
        EXPECT_TRUE(db.executeUpdate("create table t (id integer primary key, i integer, r real, s text, b blob)"));
    }
    // Returns -1 when the query gives no row, so a failed query cannot pass for an empty table.
    // The table name is joined into the text because SQL cannot bind identifiers.
    int64_t count(std::string_view table = "t") {
        SQLiteResultSet rows = db.executeQuery("select count(*) from " + std::string(table));
        return rows.next() ? rows.longForColumn(0) : -1;
    }

    // Declared before `db`, so the folder exists when the database path is built and is destroyed
    // only after the connection.
    test::TemporaryFolder folder;
    SQLiteDatabase db;
};

TEST_F(SQLiteDatabaseTest, BoundValuesComeBackUnchangedByType) {
    // The explicit length keeps the zero byte before "end"; the 29 characters also take in the
    // literal's own terminator. A binding that stopped at the first zero byte would lose the tail.
    const std::string quoteAndNul("it's'); drop table t; --\0end", 29);
    ASSERT_TRUE(db.executeUpdate("insert into t (i, r, s, b) values (?,?,?,?)", std::numeric_limits<int64_t>::min(),
                                 -0.5, quoteAndNul, toBytes(std::string("\0\x01\xff", 3))));
    // An empty optional binds NULL, while an empty vector must stay a blob of length 0.
    ASSERT_TRUE(db.executeUpdate("insert into t (i, r, s, b) values (?,?,?,?)", std::numeric_limits<int64_t>::max(),
                                 std::optional<double>(), "汉字 ok", Bytes{}));
    // Covers the remaining kinds: true is read back as a bool, nullptr and nullopt become NULL,
    // and an empty string stays text that is not NULL.
    ASSERT_TRUE(db.executeUpdate("insert into t (i, r, s, b) values (?,?,?,?)", true, nullptr, std::string_view(""),
                                 std::nullopt));

    SQLiteResultSet rows = db.executeQuery("select i, r, s, b, typeof(b) as kind from t order by id");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.longForColumn("i"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(rows.doubleForColumn("R"), -0.5);
    EXPECT_EQ(rows.stringForColumn("s"), quoteAndNul);
    EXPECT_EQ(rows.dataForColumn("b"), toBytes(std::string("\0\x01\xff", 3)));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.longForColumn(0), std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(rows.columnIsNull(1));
    EXPECT_EQ(rows.stringForColumn(2), "汉字 ok");
    EXPECT_EQ(rows.stringForColumn("kind"), "blob");  // an empty vector is an empty blob, not NULL
    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.boolForColumn("i"));
    EXPECT_TRUE(rows.columnIsNull("r"));
    EXPECT_FALSE(rows.columnIsNull("s"));
    EXPECT_EQ(rows.stringForColumn("kind"), "null");
    // An unknown column reads as 0 and does not count as a database error, as the hadError check
    // below confirms.
    EXPECT_EQ(rows.intForColumn("no_such_column"), 0);
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(db.hadError());
    EXPECT_EQ(count(), 3);  // the text that looks like SQL was stored, not run
}

TEST_F(SQLiteDatabaseTest, ColumnsAreFoundByNameInAnyCaseAlsoWhenTheTableGainsAColumn) {
    ASSERT_TRUE(db.executeUpdate("insert into t (i, s) values (?, ?)", 7, "seven"));
    for (int run = 0; run < 2; ++run) {  // the second run reuses the cached statement and its names
        SQLiteResultSet rows = db.executeQuery("select * from t");
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.longForColumn("I"), 7);
        EXPECT_EQ(rows.stringForColumn("s"), "seven");
        EXPECT_EQ(rows.columnIndex("ID"), 0);
        EXPECT_EQ(rows.columnIndex("extra"), -1);
    }
    // SQLite prepares the cached statement anew; its new column is found by name.
    ASSERT_TRUE(db.executeUpdate("alter table t add column Extra text default 'x'"));
    SQLiteResultSet rows = db.executeQuery("select * from t");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.stringForColumn("extra"), "x");
    EXPECT_EQ(rows.stringForColumn("S"), "seven");
}

TEST_F(SQLiteDatabaseTest, ColumnsAreFoundByNameWhateverOrderEachRowAsksThemIn) {
    // Row by row the same order, then another: a changed name, a changed case, an unknown name,
    // fewer names, more names.
    const std::vector<std::vector<std::string>> orders = {
            {"id", "i", "s"}, {"id", "i", "s"}, {"id", "S", "i"}, {"id", "nope", "s", "b"}, {"i"}, {"b", "r", "s", "i", "id"},
    };
    // Both spellings of s map to column 3, and the unknown name maps to -1.
    const std::map<std::string, int> columns = {{"id", 0}, {"i", 1}, {"r", 2}, {"s", 3}, {"S", 3}, {"b", 4}, {"nope", -1}};
    // Twelve rows for six orders, so each order comes round twice in a run and the longest one is
    // followed by the first again.
    for (int64_t n = 0; n < 2 * static_cast<int64_t>(orders.size()); ++n) {
        ASSERT_TRUE(db.executeUpdate("insert into t (i, s) values (?, ?)", n, std::to_string(n)));
    }
    for (int run = 0; run < 2; ++run) {  // the second run reuses the cached statement and its lookups
        SQLiteResultSet rows = db.executeQuery("select * from t order by id");
        for (size_t n = 0; rows.next(); ++n) {
            SCOPED_TRACE(n);
            // Row 6 starts again with order 0, since 6 % 6 is 0. The answer must depend on the
            // name alone and not on its position in the previous row's lookups.
            for (const std::string& name : orders[n % orders.size()]) {
                EXPECT_EQ(rows.columnIndex(name), columns.at(name)) << name;
            }
            EXPECT_EQ(rows.longForColumn("i"), static_cast<int64_t>(n));
            EXPECT_EQ(rows.stringForColumn("S"), std::to_string(n));
        }
    }
}

TEST_F(SQLiteDatabaseTest, QueryTextOutlivesTheTemporaryItWasBoundFrom) {
    ASSERT_TRUE(db.executeUpdate("insert into t (s) values (?)", "needle"));
    // The joined string is destroyed at the end of this statement, before next() reads a row. The
    // bound value must therefore not point into it.
    SQLiteResultSet rows = db.executeQuery("select s from t where s = ?", std::string("need") + "le");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.stringForColumn(0), "needle");
}

TEST_F(SQLiteDatabaseTest, NestedUseOfOneCachedStatementGetsItsOwnCopy) {
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(db.executeUpdate("insert into t (i) values (?)", i));
    const std::string sql = "select i from t where i >= ? order by i";
    int pairs = 0;
    for (int round = 0; round < 2; ++round) {
        SQLiteResultSet outer = db.executeQuery(sql, 1);
        while (outer.next()) {
            // Runs the same SQL while the outer result is halfway through. If both shared one
            // prepared statement, the inner query would reset the outer one and change its bound
            // value.
            SQLiteResultSet inner = db.executeQuery(sql, outer.intForColumn(0));
            while (inner.next()) {
                EXPECT_GE(inner.intForColumn(0), outer.intForColumn(0));
                ++pairs;
            }
        }
    }
    // Starting values 1, 2 and 3 match 3, 2 and 1 rows, so each round counts 6 pairs. The second
    // round shows that statements already used once still work.
    EXPECT_EQ(pairs, 2 * (3 + 2 + 1));
}

// Pairs a call that must fail with the SQLite result code expected afterwards. The code is the
// extended one where SQLite has it, as with the unique constraint.
struct FailingStatement {
    const char* name;
    std::function<bool(SQLiteDatabase&)> run;
    int expectedCode;
};

TEST_F(SQLiteDatabaseTest, FailuresAreReportedWithTheirCauseAndClearedBySuccess) {
    ASSERT_TRUE(db.executeUpdate("create table u (k text unique)"));
    ASSERT_TRUE(db.executeUpdate("insert into u values (?)", "x"));
    const std::vector<FailingStatement> cases = {
        {"syntax", [](SQLiteDatabase& d) { return d.executeUpdate("insert into nowhere values (1)"); }, SQLITE_ERROR},
        {"too few values", [](SQLiteDatabase& d) { return d.executeUpdate("insert into u values (?)"); }, SQLITE_RANGE},
        {"too many values", [](SQLiteDatabase& d) { return d.executeUpdate("insert into u values (?)", 1, 2); },
         SQLITE_RANGE},
        {"two statements", [](SQLiteDatabase& d) { return d.executeUpdate("delete from u; delete from t"); },
         SQLITE_MISUSE},
        {"constraint", [](SQLiteDatabase& d) { return d.executeUpdate("insert into u values (?)", "x"); },
         SQLITE_CONSTRAINT_UNIQUE},
        {"query", [](SQLiteDatabase& d) { return d.executeQuery("select nothing from u").next(); }, SQLITE_ERROR},
        {"commit without begin", [](SQLiteDatabase& d) { return d.commit(); }, SQLITE_ERROR},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.name);
        EXPECT_FALSE(failing.run(db));
        EXPECT_TRUE(db.hadError());
        EXPECT_EQ(db.lastErrorCode(), failing.expectedCode);
        // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067,
        // and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
        EXPECT_EQ(db.lastErrorIsConstraint(), (failing.expectedCode & 0xff) == SQLITE_CONSTRAINT);
        EXPECT_FALSE(db.lastErrorMessage().empty());
        // Matches no row, yet a statement that succeeds without changing anything still clears the
        // error left by the case.
        EXPECT_TRUE(db.executeUpdate("delete from t where id = ?", 0));
        EXPECT_FALSE(db.hadError());
    }
    // The row is still there, so the first half of "delete from u; delete from t" was not run
    // before the text was refused.
    EXPECT_EQ(count("u"), 1);
}

TEST_F(SQLiteDatabaseTest, TransactionsAndSavepointsReportTheirResults) {
    ASSERT_TRUE(db.beginTransaction());
    EXPECT_TRUE(db.isInTransaction());
    EXPECT_FALSE(db.beginDeferredTransaction());  // no transaction inside a transaction
    ASSERT_TRUE(db.executeUpdate("insert into t (i) values (1)"));
    // The quote in the name would end the SQL string early if it were not escaped.
    ASSERT_TRUE(db.startSavePoint("it's"));
    ASSERT_TRUE(db.executeUpdate("insert into t (i) values (2)"));
    // Rolling back undoes the second row but leaves the savepoint itself open, so it still has to
    // be released.
    EXPECT_TRUE(db.rollbackToSavePoint("it's"));
    EXPECT_TRUE(db.releaseSavePoint("it's"));
    EXPECT_FALSE(db.releaseSavePoint("never started"));
    ASSERT_TRUE(db.commit());
    EXPECT_FALSE(db.isInTransaction());
    EXPECT_EQ(count(), 1);

    ASSERT_TRUE(db.beginDeferredTransaction());
    ASSERT_TRUE(db.executeUpdate("insert into t (i) values (3)"));
    // The row rolled back above had id 2. Only id 1 remains in the table, so SQLite hands out 2
    // again.
    EXPECT_EQ(db.lastInsertRowId(), 2);
    EXPECT_EQ(db.changes(), 1);
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(count(), 1);
}

// A transaction's work tells a row its table refuses from a file that cannot be written, even
// after a savepoint inside it undid the failed statement.
TEST_F(SQLiteDatabaseTest, AFailureOtherThanAConstraintMarksTheSavepointUntilTheNextOneBegins) {
    ASSERT_TRUE(db.executeUpdate("create table u (k text unique)"));
    ASSERT_TRUE(db.executeUpdate("insert into u values (?)", "x"));
    int64_t pages = 0;
    {
        // The block ends this result set before a transaction begins, so no read is left open on
        // the file.
        SQLiteResultSet count = db.executeQuery("PRAGMA page_count");
        ASSERT_TRUE(count.next());
        // The current size in pages, used below as the cap so that the file cannot grow.
        pages = count.longForColumn(0);
    }
    const struct {
        const char* name;
        const char* sql;
        // Whether the failure must set the mark: false for a row the table refuses, true for other
        // failures.
        bool marks;
    } cases[] = {
        {"a key already there", "insert into u values ('x')", false},
        {"a full file", "insert into t (b) values (zeroblob(100000))", true},
        {"no such table", "insert into nowhere values (1)", true},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.name);
        ASSERT_TRUE(db.beginTransaction());
        EXPECT_FALSE(db.storeFailedSinceSavePoint());
        // The cap only has to be applied, which stepping the statement once with next() does; the
        // row it returns is of no interest. A blob of 100000 bytes needs new pages and so fails
        // with a full file.
        db.executeQuery("PRAGMA max_page_count = " + std::to_string(pages)).next();
        ASSERT_TRUE(db.startSavePoint("work"));
        EXPECT_FALSE(db.executeUpdate(failing.sql));
        EXPECT_EQ(db.storeFailedSinceSavePoint(), failing.marks);
        // For a full file SQLite may have ended the whole transaction itself.
        if (db.isInTransaction()) {
            // The release must follow the rollback, which on its own keeps the savepoint open.
            EXPECT_TRUE(db.rollbackToSavePoint("work") && db.releaseSavePoint("work"));
        }
        EXPECT_TRUE(db.executeUpdate("delete from t where id = ?", 0));
        EXPECT_EQ(db.storeFailedSinceSavePoint(), failing.marks);  // neither the undo nor a success clears it
        // Starting a savepoint is what clears the mark. It also works if SQLite has already ended
        // the transaction, because a savepoint outside one opens its own.
        ASSERT_TRUE(db.startSavePoint("next"));
        EXPECT_FALSE(db.storeFailedSinceSavePoint());
        ASSERT_TRUE(db.releaseSavePoint("next"));
        // False when the full file ended the transaction; releasing the outermost savepoint then
        // closed the one it had opened, and a rollback would fail.
        if (db.isInTransaction()) {
            ASSERT_TRUE(db.rollback());
        }
        // The cap belongs to the connection, so it must be raised again or the next case would
        // meet a full file as well.
        db.executeQuery("PRAGMA max_page_count = 1073741823").next();
    }
    EXPECT_EQ(count("u"), 1);
}

TEST_F(SQLiteDatabaseTest, FailedCommitOfADeferredConstraintLeavesTheTransactionOpen) {
    ASSERT_TRUE(db.executeUpdate("PRAGMA foreign_keys = ON"));
    ASSERT_TRUE(db.executeUpdate("create table parent (id integer primary key)"));
    ASSERT_TRUE(db.executeUpdate(
        "create table child (parent_id integer references parent(id) deferrable initially deferred)"));
    ASSERT_TRUE(db.beginTransaction());
    // No parent has id 42, but the check is deferred, so the insert succeeds and the violation
    // shows only at commit.
    ASSERT_TRUE(db.executeUpdate("insert into child values (?)", 42));
    EXPECT_FALSE(db.commit());
    EXPECT_EQ(db.lastErrorCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
    // SQLite keeps the transaction open after such a commit. The caller has to roll back, or later
    // work would join the same transaction.
    EXPECT_TRUE(db.isInTransaction());
    EXPECT_TRUE(db.rollback());
    EXPECT_EQ(count("child"), 0);
}

TEST(SQLiteDatabaseOpenTest, OpeningFailsClearlyOnWhatIsNoDatabase) {
    test::TemporaryFolder folder;
    const auto notADatabase = folder.path() / "notes.db";
    std::ofstream(notADatabase) << "These are not the pages of a database, only words in a text file.\n";
    const auto aFile = folder.path() / "file";
    std::ofstream(aFile) << "x";

    struct Case {
        const char* name;
        std::filesystem::path path;
        SQLiteDatabase::OpenMode mode;
    };
    // Four cases ask for a file to be created, so they show that the mode does not replace a
    // foreign file or create missing folders. The last asks for read-only access, which must not
    // create the file.
    for (const Case& c : {Case{"not a database", notADatabase, SQLiteDatabase::OpenMode::ReadWriteCreate},
                          Case{"missing folder", folder.path() / "missing" / "a.db", SQLiteDatabase::OpenMode::ReadWriteCreate},
                          Case{"folder is a file", aFile / "a.db", SQLiteDatabase::OpenMode::ReadWriteCreate},
                          Case{"unwritable system folder", "/proc/quenta-test.db", SQLiteDatabase::OpenMode::ReadWriteCreate},
                          Case{"read-only of a missing file", folder.path() / "none.db", SQLiteDatabase::OpenMode::ReadOnly}}) {
        SCOPED_TRACE(c.name);
        SQLiteDatabase db(c.path);
        EXPECT_FALSE(db.open(c.mode));
        EXPECT_FALSE(db.isOpen());
        EXPECT_TRUE(db.hadError());
        // A database that failed to open still takes calls and answers them with failure.
        EXPECT_FALSE(db.executeUpdate("create table t (x)"));
        EXPECT_FALSE(db.executeQuery("select 1").next());
    }
    // The text must survive the attempt, although the file was opened in a mode that may write and
    // create.
    std::ifstream text(notADatabase);
    std::string firstLine;
    std::getline(text, firstLine);
    EXPECT_EQ(firstLine, "These are not the pages of a database, only words in a text file.");
}

TEST(SQLiteDatabaseOpenTest, ReadOnlyConnectionRefusesWritesAndBusyTimeoutBoundsTheWait) {
    test::TemporaryFolder folder;
    SQLiteDatabase writer(folder.path() / "a.db");
    ASSERT_TRUE(writer.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    ASSERT_TRUE(writer.executeUpdate("create table t (x)"));
    SQLiteDatabase reader(folder.path() / "a.db");
    // The table was created first, because a read-only open fails when there is no file.
    ASSERT_TRUE(reader.open(SQLiteDatabase::OpenMode::ReadOnly));
    EXPECT_FALSE(reader.executeUpdate("insert into t values (1)"));
    EXPECT_EQ(reader.lastErrorCode(), SQLITE_READONLY);

    SQLiteDatabase other(folder.path() / "a.db");
    ASSERT_TRUE(other.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    other.setBusyTimeout(20ms);
    // This begin takes the write lock at once, which is why the second connection's begin below
    // fails, before either has written anything.
    ASSERT_TRUE(writer.beginTransaction());
    EXPECT_FALSE(other.beginTransaction());
    // Masks to the primary code, since SQLite has several extended codes for a busy database.
    EXPECT_EQ(other.lastErrorCode() & 0xff, SQLITE_BUSY);
    ASSERT_TRUE(writer.commit());
    // The same call succeeds once the writer has committed, so the earlier failure came from the
    // lock alone and left the connection usable.
    EXPECT_TRUE(other.beginTransaction());
    EXPECT_TRUE(other.commit());
}

// A run with a time limit is not held past it by a file locked elsewhere: a wait for the lock
// that a long busy timeout allows ends once the run's clock reaches the deadline, not before.
TEST(SQLiteDatabaseOpenTest, AWaitForALockEndsAtTheLockWaitDeadline) {
    test::TemporaryFolder folder;
    SQLiteDatabase holder(folder.path() / "a.db");
    ASSERT_TRUE(holder.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    ASSERT_TRUE(holder.executeUpdate("create table t (x)"));
    ASSERT_TRUE(holder.beginTransaction());
    const auto clock = std::make_shared<ManualClock>();
    // Set on the class and not on one connection, so it also governs the connection that the
    // thread opens later.
    SQLiteDatabase::endLockWaitsAt(clock, clock->now() + 10s);
    // Clears the deadline whenever the test leaves this scope; otherwise it would cut short lock
    // waits in later tests.
    struct KeepWaits {
        ~KeepWaits() { SQLiteDatabase::endLockWaitsAt(nullptr); }
    } keepWaits;

    std::promise<bool> began;
    auto waited = began.get_future();
    std::thread writer([&] {
        SQLiteDatabase other(folder.path() / "a.db");
        // An hour of real time, so within this test only the deadline can end the wait.
        other.setBusyTimeout(1h);
        // The value is set only once the begin has returned, so a future that is not ready means
        // the thread is still waiting or has not got that far.
        began.set_value(other.open(SQLiteDatabase::OpenMode::ReadWriteCreate) && other.beginTransaction());
    });
    // 9 of the 10 seconds on the manual clock. The 100 ms below are real time, in which a wait
    // that ended too soon would show.
    clock->advance(9s);
    EXPECT_EQ(waited.wait_for(100ms), std::future_status::timeout) << "the wait ended before its deadline";
    clock->advance(1s);
    // The deadline is now reached, but the thread needs real time to notice. The bound is generous
    // and grows with the slow build factor.
    const bool ended = waited.wait_for(10s * test::kSlowBuildFactor) == std::future_status::ready;
    // Without this the join below could block for up to the hour of the busy timeout.
    if (!ended) holder.rollback();  // lets the writer end
    writer.join();
    EXPECT_TRUE(ended) << "the wait went on past its deadline";
    EXPECT_FALSE(waited.get()) << "the lock was not taken";
    // The holder still has its transaction, so the wait that was given up did not disturb it.
    EXPECT_TRUE(holder.commit());
}

}  // namespace
}  // namespace quenta

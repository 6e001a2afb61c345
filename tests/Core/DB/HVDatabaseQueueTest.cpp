/*
 * Runs a queue against a real SQLite file in a temporary folder and checks what its callbacks see,
 * what reaches the file and what the return values report. A fixture opens the queue and creates
 * one table; the tests then write through transactions, save points and plain updates, and judge
 * the result by counting rows. Where the count is taken matters: on the writing thread, inside a
 * write, it sees uncommitted rows, while a count from another thread sees committed ones. A true
 * result from a transaction or save point means that its work was not kept.
 */
#include "Core/DB/HVDatabaseQueue.h"

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StoreWaitCheck.h"
#include "tests/support/TestEnvironment.h"

using namespace std::chrono_literals;

namespace quenta {
namespace {

constexpr auto kHangGuard = 10s;  // a read that waits for the writer would never finish

// Each test gets a fresh file holding one empty table, so the row counts expected below start from
// zero.
class HVDatabaseQueueTest : public ::testing::Test {
protected:
    // EXPECT is used here because GoogleTest's ASSERT macros return from the function, which a
    // constructor does not allow.
    HVDatabaseQueueTest() : path(folder.path() / "queue.db"), queue(HVDatabaseQueue::databaseQueueWithPath(path)) {
        EXPECT_TRUE(queue);
        queue->updateDatabase([](SQLiteDatabase& db) {
            EXPECT_TRUE(db.executeUpdate("create table rows (id integer primary key, name text)"));
        });
    }

    // Counts on the connection it is given. The -1 keeps a query that yields no row from passing
    // as an empty table.
    static int64_t countRows(SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select count(*) from rows");
        return rows.next() ? rows.longForColumn(0) : -1;
    }
    // Lets the queue choose the connection, so the answer depends on the caller: inside a write on
    // the same thread it includes the uncommitted rows. It stays -1 if the callback does not run.
    int64_t countRows() {
        int64_t count = -1;
        queue->queryInDatabase([&](SQLiteDatabase& db) { count = countRows(db); });
        return count;
    }
    // Counts from a thread of its own, as another part of the program would.
    int64_t countRowsFromAnotherThread() {
        // The async policy forces a new thread. With the default policy the count could be
        // deferred to this thread, where it would join an open write and see its uncommitted rows.
        auto reader = std::async(std::launch::async, [&] { return countRows(); });
        EXPECT_EQ(reader.wait_for(kHangGuard), std::future_status::ready) << "the read waited for the writer";
        return reader.get();
    }
    // Leaves out the id, so SQLite assigns it; the first row of the empty table gets 1.
    static void insert(SQLiteDatabase& db, const std::string& name) {
        EXPECT_TRUE(db.executeUpdate("insert into rows (name) values (?)", name));
    }

    // Members are built in this order and destroyed in reverse: the path needs the folder and the
    // queue needs the path, and the fixture lets go of the queue before the folder goes.
    test::TemporaryFolder folder;
    std::filesystem::path path;
    std::shared_ptr<HVDatabaseQueue> queue;
};

TEST_F(HVDatabaseQueueTest, AReadInsideAWriteTransactionSeesTheUncommittedRow) {
    // The unnamed bool is the callback's request for a rollback; leaving it alone asks for a
    // commit, and the call then answers false.
    const bool rolledBack = queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        insert(db, "a");
        EXPECT_EQ(queue->lastInsertRowId(), 1);
        EXPECT_EQ(countRows(), 1);
    });
    EXPECT_FALSE(rolledBack);
    EXPECT_EQ(countRows(), 1);
}

TEST_F(HVDatabaseQueueTest, AReadFromAnotherThreadDoesNotWaitForAnOpenWriteTransaction) {
    // The other thread reads the last committed state while the write is open, so it counts 0 here
    // and 1 once the transaction has returned.
    queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        insert(db, "a");
        EXPECT_EQ(countRowsFromAnotherThread(), 0);
    });
    EXPECT_EQ(countRowsFromAnotherThread(), 1);
}

// Runs the same outer transaction around three endings of the inner one. In each case the outer
// one must stay open, keep its own rows and commit.
TEST_F(HVDatabaseQueueTest, ANestedTransactionJoinsTheOpenOneAndUndoesOnlyItsOwnWorkWhenItFails) {
    enum class Inner { Commits, AsksForRollback, Throws };
    for (Inner inner : {Inner::Commits, Inner::AsksForRollback, Inner::Throws}) {
        SCOPED_TRACE(static_cast<int>(inner));
        // The rounds share one file, so each must begin with an empty table for the counts to
        // hold.
        queue->updateDatabase([](SQLiteDatabase& db) { db.executeUpdate("delete from rows"); });
        bool innerRolledBack = false;
        const bool outerRolledBack = queue->inTransaction([&](SQLiteDatabase& db, bool&) {
            insert(db, "outer");
            auto nested = [&] {
                innerRolledBack = queue->inTransaction([&](SQLiteDatabase& innerDb, bool& rollback) {
                    insert(innerDb, "inner, first half");
                    // Thrown between the two inserts, so that there is a half-finished piece of
                    // work to undo.
                    if (inner == Inner::Throws) throw std::runtime_error("half written");
                    insert(innerDb, "inner, second half");
                    rollback = inner == Inner::AsksForRollback;
                });
            };
            if (inner == Inner::Throws) {
                EXPECT_THROW(nested(), std::runtime_error);
            } else {
                nested();
            }
            // The nested call committed nothing: another connection still sees the file as before.
            EXPECT_EQ(countRowsFromAnotherThread(), 0);
            // A committed inner transaction gives outer plus two halves, 3 rows; otherwise both
            // halves are gone and the outer row remains.
            EXPECT_EQ(countRows(db), inner == Inner::Commits ? 3 : 1);
            // Shows that the outer transaction still accepts work after the inner one failed; this
            // row makes the final count 3 + 1 = 4 or 1 + 1 = 2.
            insert(db, "outer, after");
        });
        EXPECT_FALSE(outerRolledBack);
        // In the throwing round the assignment never takes place, so the flag keeps its initial
        // false.
        EXPECT_EQ(innerRolledBack, inner == Inner::AsksForRollback);
        EXPECT_EQ(countRows(), inner == Inner::Commits ? 4 : 2);
    }
}

TEST_F(HVDatabaseQueueTest, ARollbackOrAnExceptionLeavesTheFileUnchangedAndTheQueueUsable) {
    // A requested rollback is reported through the result, whereas an exception is passed on to
    // the caller after the work is undone.
    EXPECT_TRUE(queue->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
        insert(db, "a");
        rollback = true;
    }));
    EXPECT_EQ(countRows(), 0);

    EXPECT_THROW(queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        insert(db, "b");
        throw std::runtime_error("failed half way");
    }),
                 std::runtime_error);
    EXPECT_EQ(countRows(), 0);

    // Not left inside the failed transaction: the next one begins, commits and is seen by others.
    EXPECT_FALSE(queue->inDeferredTransaction([&](SQLiteDatabase& db, bool&) { insert(db, "c"); }));
    EXPECT_EQ(countRowsFromAnotherThread(), 1);
}

TEST_F(HVDatabaseQueueTest, AFailedCommitIsReportedAsARollbackAndLeavesTheDataAsBefore) {
    queue->updateDatabase([](SQLiteDatabase& db) {
        EXPECT_TRUE(db.executeUpdate("PRAGMA foreign_keys = ON"));
        EXPECT_TRUE(db.executeUpdate("create table parent (id integer primary key)"));
        EXPECT_TRUE(db.executeUpdate(
            "create table child (parent_id integer references parent(id) deferrable initially deferred)"));
    });
    // No parent 42 exists, but the deferred constraint lets the insert succeed and makes the
    // commit fail. Row "a" must go too, and the result must be true although the callback asked
    // for no rollback.
    EXPECT_TRUE(queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        insert(db, "a");
        EXPECT_TRUE(db.executeUpdate("insert into child values (?)", 42));  // checked only at commit
    }));
    EXPECT_EQ(countRows(), 0);
    // SQLite leaves a transaction open when a deferred constraint fails its commit. This one can
    // begin and commit only because the queue has ended the failed one.
    EXPECT_FALSE(queue->inTransaction([&](SQLiteDatabase& db, bool&) { insert(db, "b"); }));
    EXPECT_EQ(countRows(), 1);
}

// The result is true when the transaction could not begin at all, so a caller learns from it that
// nothing was written, not that the callback was run.
TEST_F(HVDatabaseQueueTest, AFileLockedByAnotherConnectionFailsTheTransactionWithoutRunningIt) {
    SQLiteDatabase other(path);
    ASSERT_TRUE(other.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
    ASSERT_TRUE(other.beginTransaction());
    // The insert makes the other connection hold SQLite's write lock, of which there is one per
    // file.
    ASSERT_TRUE(other.executeUpdate("insert into rows (name) values ('other')"));
    // Keeps the wait for the lock short, as it is not released until the attempt below has failed.
    queue->setBusyTimeout(30ms);

    bool ran = false;
    EXPECT_TRUE(queue->inTransaction([&](SQLiteDatabase&, bool&) { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_TRUE(other.rollback());
    // The other connection took back its own row, so any row found here would have come from the
    // queue.
    EXPECT_EQ(countRows(), 0);
    EXPECT_FALSE(queue->inTransaction([&](SQLiteDatabase& db, bool&) { insert(db, "after"); }));
    EXPECT_EQ(countRows(), 1);
}

// Save points report as transactions do: false when the work is kept, true when it is undone. One
// row is left, the first.
TEST_F(HVDatabaseQueueTest, SavePointsKeepOrUndoTheirWork) {
    EXPECT_FALSE(queue->inSavePoint([&](SQLiteDatabase& db, bool&) { insert(db, "kept"); }));
    EXPECT_FALSE(queue->inSavePoint([&](SQLiteDatabase& db, bool& rollback) {
        insert(db, "undone");
        rollback = true;
    }));
    EXPECT_EQ(countRows(), 1);
}

TEST_F(HVDatabaseQueueTest, WritesEndedCountsOutermostWritesHoweverTheyEndAndNoReads) {
    const uint64_t before = queue->writesEnded();
    uint64_t seenInside = 0;
    queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        // Read while the outer transaction is still open, so the counter must not have moved yet.
        seenInside = queue->writesEnded();
        queue->updateDatabase([&](SQLiteDatabase& inner) { insert(inner, "nested update"); });
        queue->inTransaction([&](SQLiteDatabase& inner, bool&) { insert(inner, "nested transaction"); });
        insert(db, "outer");
    });
    EXPECT_EQ(seenInside, before);
    EXPECT_EQ(queue->writesEnded(), before + 1) << "nested writes end with the outer one";
    countRows();
    EXPECT_EQ(queue->writesEnded(), before + 1) << "a read writes nothing";
    queue->inTransaction([&](SQLiteDatabase&, bool& rollback) { rollback = true; });
    EXPECT_THROW(queue->updateDatabase([](SQLiteDatabase&) { throw std::runtime_error("failed"); }), std::runtime_error);
    queue->inSavePoint([&](SQLiteDatabase& db, bool&) { insert(db, "saved"); });
    // One for the first transaction, then one each for the rollback, the throwing update and the
    // save point: 1 + 3 = 4.
    EXPECT_EQ(queue->writesEnded(), before + 4);
}

// Goes from a read to a write to a read on one thread, which would block forever if a nested call
// waited for a connection its own caller holds.
TEST_F(HVDatabaseQueueTest, ReadsAndWritesMayNestInEitherOrderWithoutDeadlock) {
    queue->queryInDatabase([&](SQLiteDatabase& outer) {
        queue->updateDatabase([&](SQLiteDatabase& db) {
            insert(db, "from a read");
            queue->queryInDatabase([&](SQLiteDatabase& inner) { EXPECT_EQ(countRows(inner), 1); });
        });
        queue->queryInDatabase([&](SQLiteDatabase& inner) {
            EXPECT_EQ(&inner, &outer) << "a read inside a read keeps the read connection";
            // A plain read pins no state of the file, so the outer read connection now sees the
            // row written since it began; a snapshot would still count 0.
            EXPECT_EQ(countRows(inner), 1);
        });
    });
    EXPECT_EQ(countRows(), 1);
}

// Unlike a plain read, a snapshot keeps answering from one state, even when the same thread
// commits a row in the middle of it.
TEST_F(HVDatabaseQueueTest, ASnapshotSeesOneStateOfTheFileAcrossItsNestedReadsAndEndsWithIt) {
    queue->queryInSnapshot([&](SQLiteDatabase& db) {
        EXPECT_EQ(countRows(db), 0);
        queue->updateDatabase([&](SQLiteDatabase& writer) { insert(writer, "committed meanwhile"); });
        EXPECT_EQ(countRows(db), 0);
        EXPECT_EQ(countRows(), 0) << "a nested read shares the snapshot";
        queue->queryInSnapshot([&](SQLiteDatabase& inner) { EXPECT_EQ(countRows(inner), 0); });
    });
    EXPECT_EQ(countRows(), 1) << "the snapshot ended with its callback";

    // Inside a write it reads the write connection, uncommitted rows included.
    queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        insert(db, "uncommitted");
        // One row was committed during the snapshot above and one belongs to this open
        // transaction, which makes 2.
        queue->queryInSnapshot([&](SQLiteDatabase& inner) { EXPECT_EQ(countRows(inner), 2); });
    });
    EXPECT_THROW(queue->queryInSnapshot([](SQLiteDatabase&) { throw std::runtime_error("failed read"); }),
                 std::runtime_error);
    queue->updateDatabase([&](SQLiteDatabase& writer) { insert(writer, "after the exception"); });
    // The rows are "committed meanwhile", "uncommitted", which its transaction has since
    // committed, and "after the exception". A snapshot still open on the read connection would
    // hide the last.
    EXPECT_EQ(countRows(), 3) << "a snapshot left by an exception is ended";
}

TEST_F(HVDatabaseQueueTest, AReadThatThrowsReachesItsCallerAndFreesTheReadConnection) {
    EXPECT_THROW(queue->queryInDatabase([](SQLiteDatabase&) { throw std::runtime_error("failed read"); }),
                 std::runtime_error);
    // Another thread does the count because a read connection still held by this thread would
    // block it and run into the guard time.
    EXPECT_EQ(countRowsFromAnotherThread(), 0);
}

// Closing drops the connections but leaves the queue usable. Each part closes first, so that the
// read and the write in turn are the first use after a close.
TEST_F(HVDatabaseQueueTest, AfterCloseEachConnectionReopensOnItsNextUse) {
    queue->close();
    queue->queryInDatabase([](SQLiteDatabase& db) {
        EXPECT_EQ(countRows(db), 0);
        // The read connection reopens read-only: a write through it is refused by SQLite itself.
        EXPECT_FALSE(db.executeUpdate("insert into rows (name) values ('x')"));
        EXPECT_EQ(db.lastErrorCode(), SQLITE_READONLY);
    });
    queue->close();
    queue->updateDatabase([](SQLiteDatabase& db) { insert(db, "after close"); });
    EXPECT_EQ(countRows(), 1);
    queue->close();
    // The last row id belongs to an open connection, so it reads 0 after the close although a row
    // was inserted before it.
    EXPECT_EQ(queue->lastInsertRowId(), 0);
}

TEST_F(HVDatabaseQueueTest, WritesGoToTheWriteAheadLogWithoutWaitingForTheDiskAtEachCommit) {
    // Asks on the write connection, since synchronous is a setting of each connection and another
    // one could answer differently.
    const auto pragma = [&](const char* name) {
        std::string value;
        queue->updateDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery(std::string("PRAGMA ") + name);
            if (rows.next()) value = rows.stringForColumn(0);
        });
        return value;
    };
    // SQLite records the WAL mode in the file but not the synchronous setting, so the second round
    // shows that the queue sets it again on reopening.
    for (int open = 0; open < 2; ++open) {  // as opened, and as reopened after close
        EXPECT_EQ(pragma("journal_mode"), "wal");
        EXPECT_EQ(pragma("synchronous"), "1") << "NORMAL";
        queue->close();
    }
}

// The readers check while the writers run: a count that falls would mean a lost commit, an odd one
// a half-visible transaction.
TEST_F(HVDatabaseQueueTest, ManyThreadsReadingAndWritingLoseNothing) {
    constexpr int kWriters = 4, kTransactions = 25, kReaders = 3;
    std::atomic<bool> writing{true};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&] {
            int64_t last = 0;
            while (writing) {
                const int64_t now = countRows();
                EXPECT_GE(now, last);  // committed rows never disappear
                EXPECT_EQ(now % 2, 0);  // each transaction's two rows appear together
                last = now;
            }
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&] {
            for (int t = 0; t < kTransactions; ++t) {
                EXPECT_FALSE(queue->inTransaction([&](SQLiteDatabase& db, bool&) {
                    insert(db, "1");
                    insert(db, "2");
                }));
            }
        });
    }
    // The writers are joined before the flag is cleared, so the readers keep reading until the
    // last commit.
    for (auto& writer : writers) writer.join();
    writing = false;
    for (auto& reader : readers) reader.join();
    // 4 writers with 25 transactions of two rows each give 200.
    EXPECT_EQ(countRows(), 2 * kWriters * kTransactions);
}

// The main loop's work (a screen's tap, a notification, a timer) never waits for a write queue,
// which a catch-up may hold for seconds: in the test programs such a wait stops the program and
// names the file. A named allowance lets a known one through; the test's own body, filling its
// stores before the loop runs, is not the loop's work.
TEST_F(HVDatabaseQueueTest, TheMainLoopsWorkWaitingForTheWriteQueueStopsTheProgram) {
    queue->updateDatabase([](SQLiteDatabase& db) { insert(db, "the test's own body"); });
    RunLoop::main().post([&] {
        // The allowance is a local object, so it covers this callback alone and not the one posted
        // later.
        const StoreWaitCheck::Allowance allowed("a known wait, kept for now");
        queue->updateDatabase([](SQLiteDatabase& db) { insert(db, "allowed"); });
    });
    RunLoop::main().runPending();
    EXPECT_EQ(countRows(), 2);

    // The threadsafe style starts the test program anew for the child process instead of only
    // forking it, which matters once threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            RunLoop::main().post([&] { queue->updateDatabase([](SQLiteDatabase& db) { insert(db, "planted"); }); });
            RunLoop::main().runPending();
        },
        "the main thread waits for the write queue of queue.db \\(a write\\)");
    // The planted write was attempted in the child process, so this process still counts its own
    // two rows.
    EXPECT_EQ(countRows(), 2);
}

// Needs no fixture because it opens its own files. The error must tell a damaged file from a path
// that cannot be opened, as only the first counts as damage.
TEST(HVDatabaseQueueOpenTest, NewFileIsAtVersionZeroAndWhatCannotBeOpenedGivesNoQueue) {
    test::TemporaryFolder folder;
    auto queue = HVDatabaseQueue::databaseQueueWithPath(folder.path() / "new.db");
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->dbVersion(), 0);

    const auto text = folder.path() / "text.db";
    std::ofstream(text) << "plain text, not a database file at all; plain text, not a database file at all\n";
    // Taken before the attempt, to show that a file refused as damaged keeps its length.
    const auto size = std::filesystem::file_size(text);
    Error why;
    EXPECT_FALSE(HVDatabaseQueue::databaseQueueWithPath(text, &why));
    EXPECT_TRUE(SQLiteDatabase::isDamage(why.code)) << why.code << " " << why.description;
    EXPECT_EQ(std::filesystem::file_size(text), size);
    EXPECT_FALSE(HVDatabaseQueue::databaseQueueWithPath(folder.path() / "missing" / "a.db", &why));
    EXPECT_FALSE(SQLiteDatabase::isDamage(why.code)) << why.code << " " << why.description;
    // Uses a regular file as if it were a folder, so the operating system's own message must come
    // through in the description.
    EXPECT_FALSE(HVDatabaseQueue::databaseQueueWithPath(text / "a.db", &why));
    EXPECT_NE(why.description.find("Not a directory"), std::string::npos) << why.description;  // the system's reason
    // Linux's /proc accepts no new files. The error argument is left out here, which callers may
    // do.
    EXPECT_FALSE(HVDatabaseQueue::databaseQueueWithPath("/proc/quenta-test.db"));
}

}  // namespace
}  // namespace quenta

/*
 * Tests how a filled copy takes over the name of an existing table inside one transaction. The
 * fixture builds a table that an index and two triggers depend on, and replaceWithCopy then runs
 * the whole sequence of creating the copy, filling it and swapping it in. Afterwards the tests
 * compare the schema and fire the triggers, once with the change kept and once with it rolled
 * back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVTableReplacement.h"
#include "Core/DB/HVDatabaseQueue.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// A table with a unique column, an index, a trigger of its own and one on another table that
// names it.
class HVTableReplacementTest : public test::ManualClockTest {
protected:
    // The table comes first, because the index and the triggers refer to it. The one old row is
    // what a rollback must bring back.
    HVTableReplacementTest() {
        for (const char* statement : {
                     "create table node (id integer PRIMARY KEY AUTOINCREMENT, key integer UNIQUE, name text)",
                     "create index node_name ON node(name)",
                     "create table log (what text)",
                     "create trigger node_deleted AFTER DELETE ON node BEGIN insert into log values ('deleted ' || old.name); END",
                     "create table other (name text)",
                     "create trigger other_added AFTER INSERT ON other BEGIN insert into node(key, name) values (0, new.name); END",
                     "insert into node(key, name) values (1, 'old')",
             }) {
            execute(statement);
        }
    }

    void execute(const std::string& sql) {
        // ASSERT_TRUE leaves only the lambda, so a failed statement is recorded with SQLite's
        // message and the test goes on.
        queue->updateDatabase([&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage(); });
    }
    std::vector<std::string> texts(const std::string& sql) {
        std::vector<std::string> values;
        queue->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery(sql);
            while (rows.next()) values.push_back(rows.stringForColumn(0));
        });
        return values;
    }
    // Fills a copy with two rows and puts it in place, or rolls all of it back.
    bool replaceWithCopy(bool rollBack) {
        // inTransaction returns true when the work was rolled back, so the negation makes this
        // function return true when the copy was kept.
        return !queue->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
            // The chain stops at the first step that goes wrong and then asks for a rollback. The
            // third step must fail: key 2 is already taken, so its refusal shows that the copy
            // kept the UNIQUE rule. That failed insert adds no row, which leaves "a" and "b" for
            // the swap.
            rollback = !(HVTableReplacement::createEmptyCopy(db, "node", "node_new") &&
                         db.executeUpdate("insert into node_new(key, name) values (1, 'a'), (2, 'b')") &&
                         !db.executeUpdate("insert into node_new(key, name) values (2, 'same key')") &&
                         HVTableReplacement::replace(db, "node", "node_new")) ||
                       rollBack;
        });
    }

    // Declared before the queue, whose initializer uses its path.
    test::TemporaryFolder folder;
    std::shared_ptr<HVDatabaseQueue> queue = HVDatabaseQueue::databaseQueueWithPath(folder.path() / "file.db");
};

TEST_F(HVTableReplacementTest, TheCopyTakesTheTablesPlaceWithItsIndexesAndTriggers) {
    // Lists each schema object by type, name and table. The automatic index of the UNIQUE column
    // is among them, so a leftover "node_new" in any of these names would show in the comparison.
    const std::string schema = "select type || ' ' || name || ' ' || tbl_name from sqlite_master order by name";
    const auto before = texts(schema);
    ASSERT_TRUE(replaceWithCopy(false));
    EXPECT_EQ(texts(schema), before);
    EXPECT_EQ(texts("select name from node order by key"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(texts("select name from log"), std::vector<std::string>{});  // the old rows went without a trigger
    // Fires the trigger that belongs to the table itself, which logs "deleted a". It must have
    // been carried over to the copy.
    execute("delete from node where key = 1");
    // Fires the trigger on the other table, which inserts key 0 into node. The new row gets a
    // higher id than "b", so ordering by id gives b, then c.
    execute("insert into other values ('c')");
    EXPECT_EQ(texts("select name from node order by id"), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(texts("select what from log"), std::vector<std::string>{"deleted a"});
}

TEST_F(HVTableReplacementTest, ARollbackKeepsTheOldTable) {
    // All the steps run, the swap included, before the rollback undoes them, so this covers more
    // than giving up halfway.
    ASSERT_FALSE(replaceWithCopy(true));
    EXPECT_EQ(texts("select name from node"), std::vector<std::string>{"old"});
    EXPECT_EQ(texts("select name from sqlite_master where name = 'node_new'"), std::vector<std::string>{});
    // The old table must get its trigger back as well as its row: this delete has to log "deleted
    // old".
    execute("delete from node");
    EXPECT_EQ(texts("select what from log"), std::vector<std::string>{"deleted old"});
}

}  // namespace
}  // namespace quenta

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVMessageStoreIndexes.h"
#include "Core/DB/HVDatabaseQueue.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// A new main file in a temporary folder, opened as the database manager opens it: the schema at
// its version and the message stores' indexes. On the manual clock of ManualClockTest, so "now"
// is known.
class StoreTest : public ManualClockTest {
protected:
    StoreTest() : queue(HVDbHelper("Halvo18.db", HVDbSchema::kVersion, folder.path()).getDataBase()) {
        HVMessageStoreIndexes::createIndexes(*queue);
        // No test here needs the file to survive a crash; without this each write waits for the disk.
        queue->updateDatabase([](SQLiteDatabase& db) { db.executeUpdate("PRAGMA synchronous = OFF"); });
    }

    int64_t now() { return clock().wallMillis(); }

    // The first column of the first row of a query, 0 when there is none.
    int64_t integer(const std::string& sql) {
        int64_t value = 0;
        queue->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery(sql);
            if (rows.next()) value = rows.longForColumn(0);
        });
        return value;
    }

    void execute(const std::string& sql) {
        queue->updateDatabase([&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage(); });
    }

    // Makes every insert, update and delete on the table fail, as a full disk would.
    void refuseWrites(const std::string& table) {
        for (const char* action : {"insert", "update", "delete"}) {
            execute(std::string("create trigger refuse_") + action + "_" + table + " before " + action + " on " +
                    table + " begin select raise(abort, 'refused'); end");
        }
    }

    TemporaryFolder folder;
    std::shared_ptr<HVDatabaseQueue> queue;
};

// Texts that must be stored and read back byte for byte without changing any statement.
inline const std::vector<std::string>& hostileTexts() {
    static const std::vector<std::string> texts{
            "it's \"quoted\"",
            "100%_done\\%",
            std::string("nul\0inside", 10),
            "\xff\xfe not UTF-8 \xc3",
            "'); drop table message; --",
    };
    return texts;
}

}  // namespace quenta::test

#include "tests/Core/Business/FullStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "Platform/Foundation/StoreWaitCheck.h"

namespace quenta::test {

void fillStore(HVDatabaseQueue& store, bool full) {
    // Tests fill the store from the service's handlers, which run on the main loop here.
    const StoreWaitCheck::Allowance allowed("a test fills the store as the service answers");
    store.updateDatabase([&](SQLiteDatabase& db) {
        if (!full) {
            ASSERT_TRUE(db.executeUpdate("DROP TABLE IF EXISTS disk_filler")) << db.lastErrorMessage();
            db.executeQuery("PRAGMA max_page_count = 1073741823").next();
            return;
        }
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE IF NOT EXISTS disk_filler (page BLOB)")) << db.lastErrorMessage();
        int64_t pages = 0;
        {
            SQLiteResultSet count = db.executeQuery("PRAGMA page_count");
            ASSERT_TRUE(count.next());
            pages = count.longForColumn(0);
        }
        db.executeQuery("PRAGMA max_page_count = " + std::to_string(pages)).next();
        // Large rows first, then smaller ones for the pages left.
        for (int bytes : {65536, 4000, 1000}) {
            while (db.executeUpdate("INSERT INTO disk_filler VALUES (zeroblob(?))", bytes)) {
            }
        }
        ASSERT_EQ(db.lastErrorCode() & 0xff, SQLITE_FULL) << db.lastErrorMessage();
    });
}

}  // namespace quenta::test

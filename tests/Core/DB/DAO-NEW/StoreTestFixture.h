#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/NamedException.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// A signed-in user's main file opened through the database manager, on a manual clock, with
// helpers to look at the rows behind the stores and to make their statements fail.
class ContactStoreTest : public ManualClockTest {
protected:
    static constexpr int64_t kNow = 1700000000123;

    ContactStoreTest() {
        HVDatabaseManager::setLoginMobileSource([] { return std::string("13800000009"); });
        clock().setWallMillis(kNow);
        // What the tests check does not depend on the disk's flushes, which dominate their time.
        exec("PRAGMA synchronous = OFF");
    }
    ~ContactStoreTest() override { HVDatabaseManager::setLoginMobileSource({}); }

    HVDatabaseManager& manager() { return *HVDatabaseManager::getInstance(); }
    std::shared_ptr<HVDatabaseQueue> queue() { return manager().innerDatabase(); }

    // Runs a statement of the test's own on the write connection.
    void exec(const std::string& sql) {
        queue()->updateDatabase([&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << sql; });
    }
    // The first column of the first row, none when it is NULL or there is no row.
    std::optional<int64_t> integer(const std::string& sql) {
        std::optional<int64_t> value;
        queue()->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery(sql);
            if (rows.next() && !rows.columnIsNull(0)) value = rows.longForColumn(0);
        });
        return value;
    }
    int64_t count(const std::string& table) { return integer("select count(*) from " + table).value_or(-1); }
    // Makes every `operation` ("insert", "update", "delete") on the table fail from now on.
    void refuse(const std::string& operation, const std::string& table) {
        exec("create trigger refuse_" + operation + "_" + table + " before " + operation + " on " + table +
             " begin select raise(abort, 'refused'); end");
    }
};

// Runs the call and answers the name of the NamedException it threw, "" when it threw none.
template <class Call>
std::string thrownName(Call&& call) {
    try {
        call();
    } catch (const NamedException& exception) {
        return exception.name();
    }
    return "";
}

}  // namespace quenta::test

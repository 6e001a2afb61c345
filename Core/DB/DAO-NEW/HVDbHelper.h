#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta {

// Opens one per-user database file through a database queue and brings its schema to the wanted
// version. The version rule: a file at the wanted version is left alone; a new file (version 0)
// gets the whole schema; a file at any other version, lower or higher, has its 24 tables dropped
// and created again (its rows are lost). All of it runs in one transaction with the version
// update, so a failure leaves the file exactly as it was and the next opening tries again.
class HVDbHelper {
public:
    // The file `name` in the user's folder `curUserDocDir`, wanted at `version`.
    HVDbHelper(const std::string& name, int32_t version, const std::filesystem::path& curUserDocDir);
    // Closes the queue's connections (they reopen on the queue's next use).
    ~HVDbHelper();
    HVDbHelper(const HVDbHelper&) = delete;
    HVDbHelper& operator=(const HVDbHelper&) = delete;

    // Opens the file and applies the version rule once; later calls answer the same queue.
    // nullptr when the file cannot be opened or its schema cannot be brought to the version.
    std::shared_ptr<HVDatabaseQueue> getDataBase();
    void close();

private:
    // Run inside the version transaction. onCreate runs the creation statements and throws
    // NamedException("HVDbHelper exception") at the first that fails; onUpgrade drops the tables
    // (passing over missing ones) and then creates the schema, whatever the versions.
    static void onCreate(SQLiteDatabase& db);
    static void onUpgrade(SQLiteDatabase& db, int32_t oldVersion, int32_t newVersion);
    static void dropAllTables(SQLiteDatabase& db);
    bool applyVersionRule(HVDatabaseQueue& queue);

    const int32_t newVersion_;
    const std::filesystem::path writableDBPath_;
    std::mutex mutex_;
    std::shared_ptr<HVDatabaseQueue> innerDataBase_;
};

}  // namespace quenta

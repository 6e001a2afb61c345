#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Core/DB/HVDatabaseQueue.h"

namespace quenta {

// Opens one per-user database file through a database queue and brings its schema to the wanted
// version. The version rule: a file at the wanted version is left alone; a new file (version 0)
// gets the whole schema; a file at any other version, lower or higher, has its 24 tables dropped
// and created again (its rows are lost). All of it runs in one transaction with the version
// update, so a failure leaves the file exactly as it was and the next opening tries again.
//
// A file that SQLite finds damaged (not a database, corrupt, or failing the quick check at
// opening) is set aside under a new name (DamagedStoreFile) and a fresh one opened in its place,
// to be filled again from the service; a line on standard error and kStoreSetAside say so. A file
// that is busy, locked, out of reach or on a full disk is left as it is (another program may be
// using it): it gives no queue, and a line on standard error and kStoreNotOpened name the reason.
// A write the opened file refuses later (read-only, locked, full) is named the same way, with
// SQLite's reason: a line on standard error ("PATH: attempt to write a readonly database") and
// kStoreRefusedWrite.
class HVDbHelper {
public:
    // Posted on the main thread when a damaged file was set aside; its user info holds the file's
    // path (kFileKey) and the path it was moved to (kKeptAsKey), both texts.
    static constexpr const char* kStoreSetAside = "HVNOTIFY_STORE_SET_ASIDE";
    // Posted on the main thread when a file gives no queue; its user info holds the file's path
    // (kFileKey) and the reason (kReasonKey), both texts.
    static constexpr const char* kStoreNotOpened = "HVNOTIFY_STORE_NOT_OPENED";
    // Posted on the main thread when the opened file refused a write (once for a reason, again
    // for another); its user info holds the file's path (kFileKey) and SQLite's
    // reason (kReasonKey), both texts.
    static constexpr const char* kStoreRefusedWrite = "HVNOTIFY_STORE_REFUSED_WRITE";
    static constexpr const char* kFileKey = "file";
    static constexpr const char* kKeptAsKey = "keptAs";
    static constexpr const char* kReasonKey = "reason";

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
    // Where getDataBase moved the damaged file, when it did.
    const std::optional<std::filesystem::path>& setAsideAs() const { return setAsideAs_; }
    // Whether getDataBase made the file's tables: a new or empty file, one of another version, or
    // a fresh one in place of a damaged file. None of its former rows is there.
    bool madeTables() const { return madeTables_; }

private:
    // Run inside the version transaction. onCreate runs the creation statements and throws
    // NamedException("HVDbHelper exception") at the first that fails; onUpgrade drops the tables
    // (passing over missing ones) and then creates the schema, whatever the versions.
    static void onCreate(SQLiteDatabase& db);
    static void onUpgrade(SQLiteDatabase& db, int32_t oldVersion, int32_t newVersion);
    static void dropAllTables(SQLiteDatabase& db);
    // The version rule; false with the error of the statement that failed in `why`.
    bool applyVersionRule(HVDatabaseQueue& queue, Error& why);
    // Opens the file and applies the version rule; nullptr with the reason in `why`.
    std::shared_ptr<HVDatabaseQueue> openFile(Error& why);
    // Sets the damaged file aside and opens a fresh one; nullptr with the reason in `why`.
    std::shared_ptr<HVDatabaseQueue> replaceDamagedFile(Error& why);

    const int32_t newVersion_;
    const std::filesystem::path writableDBPath_;
    std::mutex mutex_;
    std::shared_ptr<HVDatabaseQueue> innerDataBase_;
    std::optional<std::filesystem::path> setAsideAs_;
    bool madeTables_ = false;
};

}  // namespace quenta

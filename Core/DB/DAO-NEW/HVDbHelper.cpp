/*
 * Turns a folder and a file name into a queue whose schema stands at the wanted version. An
 * opening passes through the connection and then the version rule, and one Error carried through
 * both tells the caller why it stopped. Its code also picks the way on: damage leads to one
 * replacement and a second opening, while other failures are reported and answered with nullptr.
 * The queue is kept for later calls until close() drops it.
 */
#include "Core/DB/DAO-NEW/HVDbHelper.h"

#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DamagedStoreFile.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {

HVDbHelper::HVDbHelper(const std::string& name, int32_t version, const std::filesystem::path& curUserDocDir)
    : newVersion_(version), writableDBPath_(curUserDocDir / name) {}

HVDbHelper::~HVDbHelper() { close(); }

std::shared_ptr<HVDatabaseQueue> HVDbHelper::getDataBase() {
    // Held for the whole opening, so two threads asking at once open the file once. A failure is
    // not kept: the next call tries again.
    std::lock_guard lock(mutex_);
    if (innerDataBase_) return innerDataBase_;
    Error why;
    std::shared_ptr<HVDatabaseQueue> queue = openFile(why);
    if (!queue && SQLiteDatabase::isDamage(why.code)) queue = replaceDamagedFile(why);
    if (!queue) {
        StderrReport::line("the store " + writableDBPath_.string() + " cannot be opened: " + why.description);
        HVNotificationCenter::postNotificationName(kStoreNotOpened, {},
                                                   {{kFileKey, writableDBPath_.string()}, {kReasonKey, why.description}});
        return nullptr;
    }
    // The handler holds its own copy of the path and not `this`, because the queue can outlive the
    // helper.
    queue->setRefusalHandler([file = writableDBPath_.string()](const Error& refused) {
        StderrReport::line(file + ": " + refused.description);
        HVNotificationCenter::postNotificationName(kStoreRefusedWrite, {}, {{kFileKey, file}, {kReasonKey, refused.description}});
    });
    innerDataBase_ = std::move(queue);
    return innerDataBase_;
}

std::shared_ptr<HVDatabaseQueue> HVDbHelper::openFile(Error& why) {
    // Clears the damage reported by an earlier attempt; applyVersionRule adds its general reason
    // only when the description is empty.
    why = Error{};
    std::shared_ptr<HVDatabaseQueue> queue = HVDatabaseQueue::databaseQueueWithPath(writableDBPath_, &why);
    if (!queue || !applyVersionRule(*queue, why)) return nullptr;
    return queue;
}

std::shared_ptr<HVDatabaseQueue> HVDbHelper::replaceDamagedFile(Error& why) {
    std::error_code error;
    const std::filesystem::path kept = DamagedStoreFile::setAside(writableDBPath_, error);
    if (kept.empty()) {
        why.description += "; it cannot be set aside: " + error.message();
        return nullptr;
    }
    setAsideAs_ = kept;
    StderrReport::line("the store " + writableDBPath_.string() + " was damaged (" + why.description + "): kept as " +
                       kept.string() + ", a fresh one is filled again from the service");
    HVNotificationCenter::postNotificationName(kStoreSetAside, {},
                                               {{kFileKey, writableDBPath_.string()}, {kKeptAsKey, kept.string()}});
    // Tried once: if the fresh file fails as well, getDataBase reports that new reason and gives
    // up.
    return openFile(why);
}

bool HVDbHelper::applyVersionRule(HVDatabaseQueue& queue, Error& why) {
    const int32_t storedVersion = queue.dbVersion();
    // With 5 wanted, a stored 5 returns here without a transaction, 0 runs onCreate, and 3 or 7
    // runs onUpgrade.
    if (storedVersion == newVersion_) return true;
    const bool rolledBack = queue.inTransaction([&](SQLiteDatabase& db, bool& rollback) {
        try {
            if (storedVersion == 0) {
                onCreate(db);
            } else {
                onUpgrade(db, storedVersion, newVersion_);
            }
        } catch (const NamedException&) {
            // Read here, inside the callback, because later statements on the connection, the
            // rollback included, can replace its last error.
            why = Error{"SQLite", db.lastErrorCode(), db.lastErrorMessage()};
            rollback = true;
            return;
        }
        // PRAGMA takes no bound value; the version is our own integer.
        if (!db.executeUpdate("PRAGMA user_version = " + std::to_string(newVersion_))) {
            why = Error{"SQLite", db.lastErrorCode(), db.lastErrorMessage()};
            rollback = true;
        }
    });
    // Covers a rollback that neither branch above explained, so the report still names a reason.
    if (rolledBack && why.description.empty()) why = Error{"SQLite", 0, "its schema could not be brought to its version"};
    madeTables_ = !rolledBack;
    return !rolledBack;
}

void HVDbHelper::onCreate(SQLiteDatabase& db) {
    for (std::string_view statement : HVDbSchema::createStatements()) {
        if (!db.executeUpdate(statement)) {
            // Ends the loop at once; the tables already made go with the caller's rollback.
            throw NamedException("HVDbHelper exception",
                                 "on create:" + std::string(statement) + ",exctpion:" + db.lastErrorMessage());
        }
    }
}

void HVDbHelper::onUpgrade(SQLiteDatabase& db, int32_t, int32_t) {
    dropAllTables(db);
    onCreate(db);
}

void HVDbHelper::dropAllTables(SQLiteDatabase& db) {
    for (std::string_view statement : HVDbSchema::dropStatements()) db.executeUpdate(statement);
}

void HVDbHelper::close() {
    std::lock_guard lock(mutex_);
    if (innerDataBase_) innerDataBase_->close();
    // After this getDataBase builds a new queue and checks the version again.
    innerDataBase_.reset();
}

}  // namespace quenta

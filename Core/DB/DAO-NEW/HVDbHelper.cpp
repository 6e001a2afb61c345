#include "Core/DB/DAO-NEW/HVDbHelper.h"

#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

HVDbHelper::HVDbHelper(const std::string& name, int32_t version, const std::filesystem::path& curUserDocDir)
    : newVersion_(version), writableDBPath_(curUserDocDir / name) {}

HVDbHelper::~HVDbHelper() { close(); }

std::shared_ptr<HVDatabaseQueue> HVDbHelper::getDataBase() {
    std::lock_guard lock(mutex_);
    if (innerDataBase_) return innerDataBase_;
    std::shared_ptr<HVDatabaseQueue> queue = HVDatabaseQueue::databaseQueueWithPath(writableDBPath_);
    if (!queue || !applyVersionRule(*queue)) return nullptr;
    innerDataBase_ = std::move(queue);
    return innerDataBase_;
}

bool HVDbHelper::applyVersionRule(HVDatabaseQueue& queue) {
    const int32_t storedVersion = queue.dbVersion();
    if (storedVersion == newVersion_) return true;
    const bool rolledBack = queue.inTransaction([&](SQLiteDatabase& db, bool& rollback) {
        try {
            if (storedVersion == 0) {
                onCreate(db);
            } else {
                onUpgrade(db, storedVersion, newVersion_);
            }
        } catch (const NamedException&) {
            rollback = true;
            return;
        }
        // PRAGMA takes no bound value; the version is our own integer.
        if (!db.executeUpdate("PRAGMA user_version = " + std::to_string(newVersion_))) rollback = true;
    });
    return !rolledBack;
}

void HVDbHelper::onCreate(SQLiteDatabase& db) {
    for (std::string_view statement : HVDbSchema::createStatements()) {
        if (!db.executeUpdate(statement)) {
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
    innerDataBase_.reset();
}

}  // namespace quenta

#include "Core/DB/HVDatabaseQueue.h"

#include "Platform/Foundation/StoreWaitCheck.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <utility>

namespace quenta {

namespace {
std::string labelFor(const HVDatabaseQueue* queue, const char* role) {
    char label[64];
    std::snprintf(label, sizeof label, "HVDatabaseQueue %p %s", static_cast<const void*>(queue), role);
    return label;
}

// Runs the task on the write queue and waits for it; the main thread's work may not (StoreWaitCheck:
// a screen queues its writes on a thread of their own). `what` names the wait.
void syncOnWriteQueue(SerialQueue& queue, const std::filesystem::path& path, const char* what, const std::function<void()>& task) {
    if (!queue.isCurrent()) StoreWaitCheck::check(path.filename().string(), what);
    queue.sync(task);
}

Error errorOf(const SQLiteDatabase& db) { return Error{"SQLite", db.lastErrorCode(), db.lastErrorMessage()}; }

// Ends the open transaction without its changes. Should even the rollback fail, the connection is
// closed (which rolls back) so that no later call finds a stale transaction to join.
void rollbackOpenTransaction(SQLiteDatabase& db) {
    if (db.isInTransaction() && !db.rollback() && db.isInTransaction()) db.close();
}

// Undoes a savepoint's changes and removes it; answers the error of those statements.
std::optional<Error> undoSavePoint(SQLiteDatabase& db, const std::string& name) {
    if (db.rollbackToSavePoint(name) && db.releaseSavePoint(name)) return std::nullopt;
    return errorOf(db);
}
}  // namespace

HVDatabaseQueue::HVDatabaseQueue(std::filesystem::path path)
    : path_(std::move(path)),
      writeConnection_(path_),
      readConnection_(path_),
      update_(labelFor(this, "write")) {}

HVDatabaseQueue::~HVDatabaseQueue() = default;

std::shared_ptr<HVDatabaseQueue> HVDatabaseQueue::databaseQueueWithPath(const std::filesystem::path& path, Error* why) {
    std::shared_ptr<HVDatabaseQueue> queue(new HVDatabaseQueue(path));
    if (std::optional<Error> failure = queue->openConnections()) {
        if (why) *why = std::move(*failure);
        return nullptr;
    }
    return queue;
}

std::optional<Error> HVDatabaseQueue::openConnections() {
    writeConnection_.setBusyTimeout(kDefaultBusyTimeout);
    readConnection_.setBusyTimeout(kDefaultBusyTimeout);
    if (!openWriteConnection()) return errorOf(writeConnection_);
    // Damage found now is found before anything is written on top of it.
    if (!writeConnection_.quickCheck() || !readConnection_.open(SQLiteDatabase::OpenMode::ReadOnly)) {
        const Error failure = errorOf(writeConnection_.hadError() ? writeConnection_ : readConnection_);
        writeConnection_.close();
        return failure;
    }
    return std::nullopt;
}

SQLiteDatabase& HVDatabaseQueue::databaseForRead() {
    if (!readConnection_.isOpen()) readConnection_.open(SQLiteDatabase::OpenMode::ReadOnly);
    return readConnection_;
}

bool HVDatabaseQueue::openWriteConnection() {
    if (!writeConnection_.open(SQLiteDatabase::OpenMode::ReadWriteCreate)) return false;
    // The journal mode is kept in the file; a file that cannot switch still works, only without
    // concurrent reads. The sync level is the connection's own and is set at every open: in
    // write-ahead-log mode NORMAL keeps the file consistent across crashes and power loss, and a
    // commit no longer waits for the disk (a power cut may lose the last commits, which the
    // service still holds).
    writeConnection_.executeUpdate("PRAGMA journal_mode = WAL");
    writeConnection_.executeUpdate("PRAGMA synchronous = NORMAL");
    return true;
}

SQLiteDatabase& HVDatabaseQueue::databaseForWrite() {
    if (!writeConnection_.isOpen()) openWriteConnection();
    return writeConnection_;
}

void HVDatabaseQueue::queryInDatabase(const ConnectionCallback& callback) {
    if (update_.isCurrent()) {
        callback(databaseForWrite());
    } else {
        std::lock_guard hold(readConnectionLock_);
        callback(databaseForRead());
    }
}

void HVDatabaseQueue::queryInSnapshot(const ConnectionCallback& callback) {
    queryInDatabase([&](SQLiteDatabase& db) {
        // On the write queue, or inside a snapshot already, the reads share that transaction.
        if (update_.isCurrent() || db.isInTransaction() || !db.beginDeferredTransaction()) {
            callback(db);
            return;
        }
        struct EndSnapshot {
            SQLiteDatabase& db;
            ~EndSnapshot() {
                if (!db.commit()) db.rollback();
            }
        } endSnapshot{db};
        callback(db);
    });
}

void HVDatabaseQueue::runWrite(const std::function<void()>& write) {
    if (update_.isCurrent()) {
        write();
        return;
    }
    syncOnWriteQueue(update_, path_, "a write", [&] {
        writeConnection_.takeStoreFailure();  // not this write's
        struct EndWrite {
            HVDatabaseQueue& queue;
            ~EndWrite() {
                ++queue.writesEnded_;
                queue.reportRefusal();
                for (const auto& action : std::exchange(queue.afterWrite_, {})) action();
            }
        } endWrite{*this};
        write();
    });
}

void HVDatabaseQueue::reportRefusal() {
    std::optional<Error> refused = writeConnection_.takeStoreFailure();
    if (!refused || refusalTold_ == refused->description) return;
    refusalTold_ = refused->description;
    if (refusalHandler_) refusalHandler_(*refused);
}

void HVDatabaseQueue::afterWriteEnds(std::function<void()> action) {
    if (update_.isCurrent()) {
        afterWrite_.push_back(std::move(action));
    } else {
        action();
    }
}

void HVDatabaseQueue::updateDatabase(const ConnectionCallback& callback) {
    runWrite([&] { callback(databaseForWrite()); });
}

bool HVDatabaseQueue::beginTransaction(bool deferred, const TransactionCallback& callback) {
    bool rolledBack = true;
    runWrite([&] {
        SQLiteDatabase& db = databaseForWrite();
        rolledBack = db.isInTransaction() ? runSavePoint(db, callback).rolledBack : runTransaction(db, deferred, callback);
    });
    return rolledBack;
}

bool HVDatabaseQueue::runTransaction(SQLiteDatabase& db, bool deferred, const TransactionCallback& callback) {
    if (!(deferred ? db.beginDeferredTransaction() : db.beginTransaction())) return true;
    bool rollback = false;
    try {
        callback(db, rollback);
    } catch (...) {
        rollbackOpenTransaction(db);
        throw;
    }
    // A statement error may already have ended the transaction; then there is nothing to commit.
    if (!rollback && db.isInTransaction() && db.commit()) return false;
    rollbackOpenTransaction(db);
    return true;
}

std::optional<Error> HVDatabaseQueue::inSavePoint(const TransactionCallback& callback) {
    std::optional<Error> error;
    runWrite([&] { error = runSavePoint(databaseForWrite(), callback).error; });
    return error;
}

HVDatabaseQueue::SavePointResult HVDatabaseQueue::runSavePoint(SQLiteDatabase& db, const TransactionCallback& callback) {
    // Named by its depth: a savepoint's statements are then the same each time, prepared once.
    thread_local int depth = 0;
    const std::string name = "savePoint" + std::to_string(depth);
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    SavePointResult result;
    if (!db.startSavePoint(name)) {
        result.error = errorOf(db);
        return result;
    }
    bool rollback = false;
    try {
        callback(db, rollback);
    } catch (...) {
        undoSavePoint(db, name);
        throw;
    }
    if (rollback) {
        result.error = undoSavePoint(db, name);
    } else if (db.releaseSavePoint(name)) {
        result.rolledBack = false;
    } else {
        result.error = errorOf(db);
        undoSavePoint(db, name);
    }
    return result;
}

int32_t HVDatabaseQueue::dbVersion() {
    int32_t version = 0;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("PRAGMA user_version");
        if (rows.next()) version = rows.intForColumn(0);
    });
    return version;
}

int64_t HVDatabaseQueue::lastInsertRowId() {
    int64_t rowId = 0;
    syncOnWriteQueue(update_, path_, "the last row id", [&] { rowId = writeConnection_.lastInsertRowId(); });
    return rowId;
}

void HVDatabaseQueue::close() {
    {
        std::lock_guard hold(readConnectionLock_);
        readConnection_.close();
    }
    syncOnWriteQueue(update_, path_, "closing", [&] { writeConnection_.close(); });
}

void HVDatabaseQueue::setRefusalHandler(RefusalHandler handler) {
    syncOnWriteQueue(update_, path_, "its refusal handler", [&] { refusalHandler_ = std::move(handler); });
}

void HVDatabaseQueue::setBusyTimeout(std::chrono::milliseconds timeout) {
    {
        std::lock_guard hold(readConnectionLock_);
        readConnection_.setBusyTimeout(timeout);
    }
    syncOnWriteQueue(update_, path_, "its busy timeout", [&] { writeConnection_.setBusyTimeout(timeout); });
}

}  // namespace quenta

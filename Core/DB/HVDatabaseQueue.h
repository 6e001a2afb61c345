#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Error.h"
#include "Platform/SQLite/SQLiteDatabase.h"

namespace quenta {

// Serialises all access to one SQLite file through two connections: a read-write connection used
// only on the write queue and a read-only connection used by one reading thread at a time, so that
// reads run while a write transaction is open (the file is in write-ahead-log mode, written with
// "synchronous = NORMAL": a commit does not wait for the disk, the file stays consistent across
// crashes and power loss, and only the last commits before a power cut may be lost). Callers hand
// it a callback that receives the connection; every call waits until its callback has run.
//
// - queryInDatabase runs on the calling thread, holding the read connection (reads from other
//   threads wait for it; a read inside a read on the same thread runs at once); it sees what was
//   committed before it began. Called on the write queue (inside a write or a transaction) it
//   runs at once on the write connection instead and so sees uncommitted changes.
// - queryInSnapshot is queryInDatabase with every read of the callback (nested reads on this
//   thread included) in one read transaction: they see one state of the file and share one
//   lock of it instead of taking one per statement.
// - updateDatabase runs on the write connection, at once when already on the write queue.
// - inTransaction runs the callback inside one exclusive transaction. Called inside another
//   transaction of this queue it joins it as a savepoint: no second begin or commit; when the
//   inner callback asks for a rollback or throws, only its own changes are undone.
// - A transaction commits only when begin and commit succeed; a failed begin skips the callback,
//   a failed commit is rolled back, and both are reported as a rollback. An exception leaving a
//   callback rolls its transaction (or savepoint) back before it reaches the caller.
// - After close() each connection reopens on its next use.
// - A file that refuses a write (read-only, locked by another program, full, out of reach) is
//   told to the refusal handler, on the write queue, once the outermost write has ended.
class HVDatabaseQueue {
public:
    using ConnectionCallback = std::function<void(SQLiteDatabase& db)>;
    // Sets `rollback` to true to undo the transaction's changes.
    using TransactionCallback = std::function<void(SQLiteDatabase& db, bool& rollback)>;
    // Receives SQLite's first error of a write the file refused (a table's constraint is no
    // refusal): once for a reason, again when a later write is refused for another one.
    using RefusalHandler = std::function<void(const Error& why)>;

    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

    // Opens both connections to the file (creating it when missing), puts it in write-ahead-log
    // mode and runs SQLite's quick check on it; nullptr when the file cannot be opened, is not a
    // database or fails the check, with SQLite's error in `why` (SQLiteDatabase::isDamage tells a
    // damaged file from one that is busy, locked or out of reach).
    static std::shared_ptr<HVDatabaseQueue> databaseQueueWithPath(const std::filesystem::path& path, Error* why = nullptr);
    ~HVDatabaseQueue();
    HVDatabaseQueue(const HVDatabaseQueue&) = delete;
    HVDatabaseQueue& operator=(const HVDatabaseQueue&) = delete;

    void queryInDatabase(const ConnectionCallback& callback);
    void queryInSnapshot(const ConnectionCallback& callback);
    void updateDatabase(const ConnectionCallback& callback);

    // Answers true when the transaction was rolled back (asked for, thrown out of, or failed to
    // begin or commit), false when it committed.
    bool beginTransaction(bool deferred, const TransactionCallback& callback);
    bool inTransaction(const TransactionCallback& callback) { return beginTransaction(false, callback); }
    bool inDeferredTransaction(const TransactionCallback& callback) { return beginTransaction(true, callback); }
    // Runs the callback inside a savepoint of the write connection; answers the error of the
    // savepoint statements, none on success (a rollback asked for is not an error).
    std::optional<Error> inSavePoint(const TransactionCallback& callback);

    // How many outermost writes (updates, transactions, savepoints) have ended, committed or not.
    // Read inside a write, the value plus one is the count once that write has ended: finding it
    // still so later tells that nothing was written since, so what the write read is current.
    uint64_t writesEnded() const { return writesEnded_.load(); }
    // True on the write queue, inside a write of this file: a write started now joins that one.
    bool isWriting() const { return update_.isCurrent(); }
    // Runs the action once what was just written is what readers of other threads see: at the
    // end of the outermost write under way on this thread (committed or undone), or at once
    // outside a write. Actions of one write run on the write queue, in order.
    void afterWriteEnds(std::function<void()> action);

    // PRAGMA user_version, 0 when it cannot be read.
    int32_t dbVersion();
    // The row id of the last insert on the write connection; read it inside the write callback
    // that inserted.
    int64_t lastInsertRowId();
    // Closes both connections; each reopens on its next use.
    void close();
    const std::filesystem::path& path() const { return path_; }
    // How long a statement waits for a lock held by another connection (now and after reopening).
    void setBusyTimeout(std::chrono::milliseconds timeout);
    void setRefusalHandler(RefusalHandler handler);

private:
    struct SavePointResult {
        bool rolledBack = true;
        std::optional<Error> error;
    };

    explicit HVDatabaseQueue(std::filesystem::path path);
    // Opens both connections and checks the file; the error of the step that failed otherwise.
    std::optional<Error> openConnections();
    // Opens the write connection with the file's journal mode and the connection's sync level.
    bool openWriteConnection();
    // The connections, reopened when closed; an unopenable one is handed out closed, so its
    // statements fail and report why.
    SQLiteDatabase& databaseForRead();
    SQLiteDatabase& databaseForWrite();
    // Runs an outermost write on the write queue and counts it as ended, however it ends.
    void runWrite(const std::function<void()>& write);
    // At the end of an outermost write: tells the refusal handler when the file refused it.
    void reportRefusal();
    static bool runTransaction(SQLiteDatabase& db, bool deferred, const TransactionCallback& callback);
    static SavePointResult runSavePoint(SQLiteDatabase& db, const TransactionCallback& callback);

    const std::filesystem::path path_;
    SQLiteDatabase writeConnection_;
    SQLiteDatabase readConnection_;
    SerialQueue update_;
    // Held while a thread uses the read connection.
    std::recursive_mutex readConnectionLock_;
    std::atomic<uint64_t> writesEnded_{0};
    std::vector<std::function<void()>> afterWrite_;  // write queue only
    RefusalHandler refusalHandler_;                   // write queue only
    std::optional<std::string> refusalTold_;          // write queue only: the reason last told
};

}  // namespace quenta

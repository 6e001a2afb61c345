/*
 * Runs SQL on one connection through a cache of prepared statements. The execute templates get a
 * statement from statementFor, bind the values and pass it to finishUpdate, which steps it to its
 * end and frees it, or to startQuery, which leaves it in use for the result set. Transactions,
 * savepoints and the quick check are SQL sent the same way, so their outcomes land in
 * recordSuccess or recordError too. Waits for a lock go through waitForLock, which obeys the
 * connection's own timeout and a deadline shared by the process.
 */
#include "Platform/SQLite/SQLiteDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

namespace quenta {

namespace {
// A savepoint's name as a quoted SQL identifier text.
std::string quoted(std::string_view name) {
    // A quote inside the name is doubled, so it's becomes 'it''s' and cannot end the text early.
    std::string result = "'";
    for (char c : name) {
        result += c;
        if (c == '\'') result += '\'';
    }
    return result + "'";
}

// The deadline of every wait for a lock (endLockWaitsAt), none without a clock.
struct LockWaitDeadline {
    std::mutex mutex;
    std::shared_ptr<const Clock> clock;
    TimePoint at;

    bool hasCome() {
        // The clock and the deadline are set together from another thread, so both are read under
        // the lock as a pair.
        std::lock_guard lock(mutex);
        return clock && clock->now() >= at;
    }
};

LockWaitDeadline& lockWaitDeadline() {
    static LockWaitDeadline deadline;
    return deadline;
}

// The pauses between attempts to take a lock, as SQLite's own busy timeout makes them; the last
// one repeats.
constexpr std::chrono::milliseconds kLockRetryPauses[] = {std::chrono::milliseconds(1),  std::chrono::milliseconds(2),
                                                           std::chrono::milliseconds(5),  std::chrono::milliseconds(10),
                                                           std::chrono::milliseconds(15), std::chrono::milliseconds(20),
                                                           std::chrono::milliseconds(25), std::chrono::milliseconds(50),
                                                           std::chrono::milliseconds(100)};

bool onlySeparatorsIn(std::string_view rest) {
    for (char c : rest) {
        if (!std::isspace(static_cast<unsigned char>(c)) && c != ';') return false;
    }
    return true;
}
}  // namespace

SQLiteDatabase::SQLiteDatabase(std::filesystem::path path) : path_(std::move(path)) {}

SQLiteDatabase::~SQLiteDatabase() { close(); }

bool SQLiteDatabase::open(OpenMode mode) {
    close();
    const int access = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path_.c_str(), &handle, access | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the error text and has to be
        // closed below; it is null when SQLite could not allocate one.
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        // SQLite's text does not say why the file could not be opened; the system's reason does.
        if (const int systemError = handle ? sqlite3_system_errno(handle) : 0) message += ": " + std::string(std::strerror(systemError));
        recordError(result, std::move(message));
        sqlite3_close(handle);
        return false;
    }
    handle_ = handle;
    if (mode != OpenMode::ReadOnly) makeOwnerOnly();
    sqlite3_extended_result_codes(handle_, 1);
    // Installed before the first statement, so the schema read below already waits for a file that
    // another connection has locked.
    sqlite3_busy_handler(handle_, &SQLiteDatabase::waitForLock, this);
    // sqlite3_open_v2 does not read the file yet; this query forces it to, so a file that is not a
    // database is found out here.
    if (!executeUpdate("SELECT count(*) FROM sqlite_master")) {
        close();  // keeps the error
        return false;
    }
    return true;
}

void SQLiteDatabase::makeOwnerOnly() const {
    // SQLite gives the journal files it makes later the database file's mode.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path file = path_;
        file += suffix;
        ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
    }
}

void SQLiteDatabase::close() {
    statements_.clear();  // finalized before the connection closes
    if (handle_) sqlite3_close(handle_);
    handle_ = nullptr;
}

void SQLiteDatabase::setBusyTimeout(std::chrono::milliseconds timeout) { busyTimeout_ = timeout; }

void SQLiteDatabase::endLockWaitsAt(std::shared_ptr<const Clock> clock, TimePoint deadline) {
    LockWaitDeadline& waits = lockWaitDeadline();
    std::lock_guard lock(waits.mutex);
    waits.clock = std::move(clock);
    waits.at = deadline;
}

int SQLiteDatabase::waitForLock(void* connection, int attempt) {
    SQLiteDatabase& db = *static_cast<SQLiteDatabase*>(connection);
    const auto now = std::chrono::steady_clock::now();
    // SQLite counts attempts from 0 for each new wait, so the start time is set afresh here and
    // the timeout covers one wait, not the sum of several.
    if (attempt == 0) db.busySince_ = now;
    const auto waited = now - db.busySince_;
    if (waited >= db.busyTimeout_ || lockWaitDeadline().hasCome()) return 0;
    const size_t last = std::size(kLockRetryPauses) - 1;
    const auto pause = kLockRetryPauses[std::min(static_cast<size_t>(attempt), last)];
    // The last pause is cut to the time left. With a timeout of 10 ms the pauses are 1, 2 and 5
    // ms, then 2 ms instead of 10, and the next attempt gives up.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, db.busyTimeout_ - waited));
    return 1;
}

SQLiteStatement* SQLiteDatabase::statementFor(std::string_view sql, size_t valueCount) {
    if (!handle_) {
        recordError(SQLITE_MISUSE, "database is not open");
        return nullptr;
    }
    SQLiteStatement* statement = nullptr;
    auto cached = statements_.find(sql);
    if (cached != statements_.end()) {
        // One SQL text can have several copies: while a result set still reads from one, running
        // the same SQL again needs another, as a statement has a single cursor and one set of
        // bound values.
        for (auto& copy : cached->second) {
            if (!copy->inUse()) {
                statement = copy.get();
                break;
            }
        }
    }
    if (!statement) {
        statement = prepare(sql);
        if (!statement) return nullptr;
    }
    // Checked at every use: a value left out would otherwise keep the one bound the time before.
    if (statement->parameterCount() != static_cast<int>(valueCount)) {
        recordError(SQLITE_RANGE, std::to_string(valueCount) + " values for " +
                                      std::to_string(statement->parameterCount()) + " placeholders in: " + std::string(sql));
        return nullptr;
    }
    statement->setInUse(true);
    return statement;
}

SQLiteStatement* SQLiteDatabase::prepare(std::string_view sql) {
    sqlite3_stmt* handle = nullptr;
    const char* tail = nullptr;
    // The length is passed because a string_view need not end in a null character.
    const int result = sqlite3_prepare_v3(handle_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &handle, &tail);
    if (result != SQLITE_OK) {
        recordError(result);
        return nullptr;
    }
    // SQLite compiles only the first statement and points tail at the rest. "select 1;" leaves
    // nothing and passes, while "select 1; select 2" leaves a second statement that would silently
    // not run. The handle is null for text with no statement in it, such as a lone comment.
    if (!handle || (tail && !onlySeparatorsIn(std::string_view(tail, sql.data() + sql.size() - tail)))) {
        sqlite3_finalize(handle);
        recordError(SQLITE_MISUSE, "not one statement: " + std::string(sql));
        return nullptr;
    }
    auto& copies = statements_[std::string(sql)];
    copies.push_back(std::make_unique<SQLiteStatement>(handle, std::string(sql)));
    // The cache owns the statement through a unique_ptr, so this pointer stays valid when the
    // vector grows or the map rehashes; close() ends it.
    return copies.back().get();
}

bool SQLiteDatabase::finishUpdate(SQLiteStatement& statement, int bindResult) {
    int result = bindResult;
    if (result == SQLITE_OK) {
        do {
            // Rows are stepped over and dropped, so a statement that returns some, like the schema
            // read in open(), also runs to its end.
            result = sqlite3_step(statement.handle());
        } while (result == SQLITE_ROW);
    }
    if (result == SQLITE_DONE) {
        recordSuccess();
    } else {
        // Recorded before the reset, because the text comes from sqlite3_errmsg, which tells of
        // the connection's latest call.
        recordError(result);
    }
    statement.reset();
    statement.setInUse(false);
    return result == SQLITE_DONE;
}

SQLiteResultSet SQLiteDatabase::startQuery(SQLiteStatement& statement, int bindResult) {
    if (bindResult != SQLITE_OK) {
        recordError(bindResult);
        statement.reset();
        statement.setInUse(false);
        return {};
    }
    // Only the binding has succeeded so far; no row has been read. The statement stays marked in
    // use, which keeps statementFor from handing it out again.
    recordSuccess();
    return SQLiteResultSet(*this, statement);
}

bool SQLiteDatabase::beginTransaction() { return begun(executeUpdate("begin exclusive transaction")); }

bool SQLiteDatabase::beginDeferredTransaction() { return begun(executeUpdate("begin deferred transaction")); }

bool SQLiteDatabase::commit() { return executeUpdate("commit transaction"); }

bool SQLiteDatabase::rollback() { return executeUpdate("rollback transaction"); }

bool SQLiteDatabase::isInTransaction() const { return handle_ && !sqlite3_get_autocommit(handle_); }

bool SQLiteDatabase::holdsTransaction() const {
    return handle_ && sqlite3_txn_state(handle_, "main") != SQLITE_TXN_NONE;
}

bool SQLiteDatabase::startSavePoint(std::string_view name) {
    return begun(executeUpdate("savepoint " + quoted(name)));
}

bool SQLiteDatabase::begun(bool started) {
    // Cleared only when the begin succeeded. Release and rollback do not come through here, so a
    // failure inside a savepoint can still be seen after it is undone.
    if (started) storeFailedSinceSavePoint_ = false;
    return started;
}

bool SQLiteDatabase::releaseSavePoint(std::string_view name) {
    return executeUpdate("release savepoint " + quoted(name));
}

bool SQLiteDatabase::rollbackToSavePoint(std::string_view name) {
    return executeUpdate("rollback transaction to savepoint " + quoted(name));
}

bool SQLiteDatabase::isDamage(int errorCode) {
    // The low byte of an extended code is the primary one: 267 (SQLITE_CORRUPT_VTAB) gives 11,
    // SQLITE_CORRUPT.
    const int primary = errorCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SQLiteDatabase::quickCheck() {
    std::string verdict;
    {
        // The inner scope ends the result set before hadError() is asked. The argument 1 makes
        // SQLite stop at the first problem.
        SQLiteResultSet rows = executeQuery("PRAGMA quick_check(1)");
        if (rows.next()) verdict = rows.stringForColumn(0);
    }
    if (hadError()) return false;
    if (verdict == "ok") return true;
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the first problem, on one line
    // The query itself succeeded, so the damage is recorded by hand, with a code that isDamage()
    // recognises.
    recordError(SQLITE_CORRUPT, "the quick check found damage: " + (verdict.empty() ? std::string("no answer") : verdict));
    return false;
}

bool SQLiteDatabase::lastErrorIsConstraint() const { return (lastErrorCode_ & 0xff) == SQLITE_CONSTRAINT; }

int64_t SQLiteDatabase::lastInsertRowId() const { return handle_ ? sqlite3_last_insert_rowid(handle_) : 0; }

int SQLiteDatabase::changes() const { return handle_ ? sqlite3_changes(handle_) : 0; }

void SQLiteDatabase::recordSuccess() {
    lastErrorCode_ = SQLITE_OK;
    lastErrorMessage_.clear();
}

void SQLiteDatabase::recordError(int code) {
    // Without an open connection there is no message to ask for, so the general text for the code
    // is used.
    recordError(code, handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(code));
}

void SQLiteDatabase::recordError(int code, std::string message) {
    lastErrorCode_ = code;
    lastErrorMessage_ = std::move(message);
    // This test reads lastErrorCode_, so the code has to be stored first. A constraint refusal is
    // kept as the last error but does not count as a failure of the store.
    if (lastErrorIsConstraint()) return;
    storeFailedSinceSavePoint_ = true;
    // Later failures do not replace the first one, which stays until takeStoreFailure() takes it.
    if (!firstStoreFailure_) firstStoreFailure_ = Error{"SQLite", lastErrorCode_, lastErrorMessage_};
}

}  // namespace quenta

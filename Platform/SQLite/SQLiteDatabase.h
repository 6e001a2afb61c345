#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Error.h"
#include "Platform/SQLite/SQLiteResultSet.h"
#include "Platform/SQLite/SQLiteStatement.h"

struct sqlite3;

namespace quenta {

// One connection to an SQLite file. Every statement is prepared once per connection and kept in a
// cache keyed by its SQL text, and values are only ever bound to "?" placeholders. Every operation
// reports failure in its result and keeps the error: hadError(), lastErrorCode() (SQLite's
// extended result code) and lastErrorMessage() describe the last operation. A connection is used
// by one thread at a time (it is opened without SQLite's own locking); the database queue sees to
// that.
class SQLiteDatabase {
public:
    enum class OpenMode { ReadWriteCreate, ReadOnly };

    // A connection object for the file, not yet open.
    explicit SQLiteDatabase(std::filesystem::path path);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // Opens the file (ReadWriteCreate creates it when missing) and reads its schema, so a file
    // that is not a database fails here. False, with the error kept, when it cannot be opened.
    // Opened for writing, the file and its journal files are its owner's only (mode 0600).
    bool open(OpenMode mode);
    // Closes the connection; an open transaction is rolled back. Result sets must be closed first.
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // How long a statement waits for a lock held by another connection before failing with
    // SQLITE_BUSY; applies now and at every later open.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    // Every connection of the process stops waiting for a lock held by another one once `clock`
    // reaches `deadline`, whatever its busy timeout: a run that must end by then (a command's
    // time limit) is not held past it by a file another program keeps locked. A null clock
    // leaves the busy timeouts alone again. Any thread; a wait under way sees it within 100 ms.
    static void endLockWaitsAt(std::shared_ptr<const Clock> clock, TimePoint deadline = {});

    // Runs one statement to its end with the values bound to its placeholders, in order; the
    // number of values must match the number of placeholders.
    template <class... Values>
    bool executeUpdate(std::string_view sql, const Values&... values) {
        SQLiteStatement* statement = statementFor(sql, sizeof...(Values));
        if (!statement) return false;
        const int bound = statement->bindAll(SQLiteStatement::Storage::Borrowed, values...);
        return finishUpdate(*statement, bound);
    }

    // Runs one statement whose placeholders take the rows' values, row after row (an insert of
    // several rows); the number of placeholders must be that of all the values.
    template <class... Values>
    bool executeUpdateOfRows(std::string_view sql, const std::vector<std::tuple<Values...>>& rows) {
        SQLiteStatement* statement = statementFor(sql, rows.size() * sizeof...(Values));
        if (!statement) return false;
        int bound = 0;
        int skipped = 0;
        for (const auto& row : rows) {
            if (bound != 0) break;
            bound = std::apply(
                    [&](const Values&... values) {
                        return statement->bindAllAfter(skipped, SQLiteStatement::Storage::Borrowed, values...);
                    },
                    row);
            skipped += static_cast<int>(sizeof...(Values));
        }
        return finishUpdate(*statement, bound);
    }

    // Runs a query with the values bound; its rows are read from the result set. A query that
    // cannot run gives a result set without rows, and hadError() tells why.
    template <class... Values>
    SQLiteResultSet executeQuery(std::string_view sql, const Values&... values) {
        SQLiteStatement* statement = statementFor(sql, sizeof...(Values));
        if (!statement) return {};
        const int bound = statement->bindAll(SQLiteStatement::Storage::Copied, values...);
        return startQuery(*statement, bound);
    }

    // "begin exclusive transaction"
    bool beginTransaction();
    // "begin deferred transaction"
    bool beginDeferredTransaction();
    // "commit transaction"; a commit that fails (a deferred constraint, a busy file) leaves the
    // transaction open for the caller to roll back.
    bool commit();
    // "rollback transaction"
    bool rollback();
    // True while a transaction begun on this connection is open.
    bool isInTransaction() const;
    // True while this connection holds the file read or written: a transaction is open or a
    // statement is under way, so its reads may date from before the latest commit.
    bool holdsTransaction() const;

    bool startSavePoint(std::string_view name);
    bool releaseSavePoint(std::string_view name);
    bool rollbackToSavePoint(std::string_view name);

    bool hadError() const { return lastErrorCode_ != 0; }
    int lastErrorCode() const { return lastErrorCode_; }
    // The error code says the file itself is damaged: not a database, or corrupt. A busy or locked
    // file, one that cannot be opened or read, and a full disk are not damage: the file may be
    // healthy and in use by another program.
    static bool isDamage(int errorCode);
    // Runs SQLite's quick check of the whole file; false, with the error kept, when it finds
    // damage (SQLITE_CORRUPT and the first problem found) or cannot run.
    bool quickCheck();
    // The last statement was refused by a constraint of its table (a key already there, a value a
    // column does not take), as opposed to failing to read or write the file.
    bool lastErrorIsConstraint() const;
    const std::string& lastErrorMessage() const { return lastErrorMessage_; }
    // A statement failed other than by a constraint of its table (the file could not be read or
    // written) since the latest transaction or savepoint began; undoing that savepoint keeps it.
    bool storeFailedSinceSavePoint() const { return storeFailedSinceSavePoint_; }
    // The first failure other than a constraint since the last call (the file could not be opened,
    // read or written: read-only, locked, full), with SQLite's code and text; taking it clears it.
    std::optional<Error> takeStoreFailure() { return std::exchange(firstStoreFailure_, std::nullopt); }

    // The row id of the last successful insert on this connection, 0 when there is none.
    int64_t lastInsertRowId() const;
    // Rows changed by the last insert, update or delete.
    int changes() const;

private:
    friend class SQLiteResultSet;
    void makeOwnerOnly() const;
    // SQLite's busy handler: waits a little more for the lock, or gives up (0) once the busy
    // timeout has passed since the first attempt or the lock-wait deadline has come.
    static int waitForLock(void* connection, int attempt);
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // A free cached statement for the SQL, prepared on first use and marked in use; nullptr with
    // the error kept when it cannot be prepared or takes another number of values.
    SQLiteStatement* statementFor(std::string_view sql, size_t valueCount);
    // Prepares the SQL and adds it to the cache (not in use).
    SQLiteStatement* prepare(std::string_view sql);
    bool finishUpdate(SQLiteStatement& statement, int bindResult);
    SQLiteResultSet startQuery(SQLiteStatement& statement, int bindResult);
    void recordSuccess();
    void recordError(int code);
    void recordError(int code, std::string message);
    // Passes on whether a transaction or savepoint began; one that did starts a clean failure mark.
    bool begun(bool started);

    std::filesystem::path path_;
    sqlite3* handle_ = nullptr;
    std::chrono::milliseconds busyTimeout_{0};
    std::chrono::steady_clock::time_point busySince_;  // the first attempt of the current wait
    int lastErrorCode_ = 0;
    std::string lastErrorMessage_;
    bool storeFailedSinceSavePoint_ = false;
    std::optional<Error> firstStoreFailure_;
    std::unordered_map<std::string, std::vector<std::unique_ptr<SQLiteStatement>>, TextHash, std::equal_to<>>
        statements_;
};

}  // namespace quenta

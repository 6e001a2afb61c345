/*
 * Walks a borrowed prepared statement through its rows and reads the columns of the current one.
 * next() drives it: a row leaves the set readable, while the end or an error is recorded with the
 * database and closes the set. Closing resets the statement, clears its in-use flag and forgets
 * both pointers, so later calls answer their defaults.
 */
#include "Platform/SQLite/SQLiteResultSet.h"

#include <sqlite3.h>

#include <utility>

#include "Platform/SQLite/SQLiteDatabase.h"
#include "Platform/SQLite/SQLiteStatement.h"

namespace quenta {

SQLiteResultSet::SQLiteResultSet(SQLiteDatabase& database, SQLiteStatement& statement)
    : database_(&database), statement_(&statement) {}

SQLiteResultSet::~SQLiteResultSet() { close(); }

// Emptying the other set makes its destructor's close() do nothing; otherwise it would reset the
// statement while this set is still reading it.
SQLiteResultSet::SQLiteResultSet(SQLiteResultSet&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)),
      statement_(std::exchange(other.statement_, nullptr)),
      onRow_(std::exchange(other.onRow_, false)) {}

SQLiteResultSet& SQLiteResultSet::operator=(SQLiteResultSet&& other) noexcept {
    if (this != &other) {
        // Must come before the pointers are overwritten, or the statement held so far would stay
        // marked in use.
        close();
        database_ = std::exchange(other.database_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
        onRow_ = std::exchange(other.onRow_, false);
    }
    return *this;
}

bool SQLiteResultSet::next() {
    // Once closed, the set keeps answering false; stepping the reset statement again would run the
    // query from its start.
    if (!statement_) return false;
    const int result = sqlite3_step(statement_->handle());
    onRow_ = result == SQLITE_ROW;
    if (onRow_) {
        statement_->startRow();
        return true;
    }
    if (result == SQLITE_DONE) {
        database_->recordSuccess();
    } else {
        database_->recordError(result);
    }
    // Comes last, because close() clears database_, which the recording above needs.
    close();
    return false;
}

void SQLiteResultSet::close() {
    if (!statement_) return;
    statement_->reset();
    statement_->setInUse(false);
    statement_ = nullptr;
    database_ = nullptr;
    onRow_ = false;
}

int SQLiteResultSet::columnCount() const { return statement_ ? sqlite3_column_count(statement_->handle()) : 0; }

int SQLiteResultSet::columnIndex(std::string_view name) const { return statement_ ? statement_->columnIndex(name) : -1; }

// The guard of the column readers, since SQLite's answer is undefined without a current row or for
// an index out of range. The -1 of an unknown name fails here too, which is how it ends up as a
// default value.
bool SQLiteResultSet::hasColumn(int column) const { return onRow_ && column >= 0 && column < columnCount(); }

bool SQLiteResultSet::columnIsNull(int column) const {
    return !hasColumn(column) || sqlite3_column_type(statement_->handle(), column) == SQLITE_NULL;
}

int SQLiteResultSet::intForColumn(int column) const {
    return hasColumn(column) ? sqlite3_column_int(statement_->handle(), column) : 0;
}

int64_t SQLiteResultSet::longForColumn(int column) const {
    return hasColumn(column) ? sqlite3_column_int64(statement_->handle(), column) : 0;
}

double SQLiteResultSet::doubleForColumn(int column) const {
    return hasColumn(column) ? sqlite3_column_double(statement_->handle(), column) : 0;
}

// Goes through the 64-bit read: 4294967296 is true here, while its low 32 bits alone would be 0.
bool SQLiteResultSet::boolForColumn(int column) const { return longForColumn(column) != 0; }

std::string SQLiteResultSet::stringForColumn(int column) const {
    if (!hasColumn(column)) return {};
    const auto* text = sqlite3_column_text(statement_->handle(), column);
    if (!text) return {};
    // The length is asked after sqlite3_column_text(), whose conversion to UTF-8 can change it.
    // Passing it also keeps text that contains a zero byte whole.
    return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_->handle(), column));
}

Bytes SQLiteResultSet::dataForColumn(int column) const {
    if (!hasColumn(column)) return {};
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement_->handle(), column));
    // SQLite gives a null pointer for an empty blob as well as for NULL; columnIsNull() tells the
    // two apart.
    if (!data) return {};
    return Bytes(data, data + sqlite3_column_bytes(statement_->handle(), column));
}

}  // namespace quenta

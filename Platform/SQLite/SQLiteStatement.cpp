#include "Platform/SQLite/SQLiteStatement.h"

#include <sqlite3.h>

namespace quenta {

namespace {
sqlite3_destructor_type destructorFor(SQLiteStatement::Storage storage) {
    return storage == SQLiteStatement::Storage::Copied ? SQLITE_TRANSIENT : SQLITE_STATIC;
}
}  // namespace

SQLiteStatement::SQLiteStatement(sqlite3_stmt* handle, std::string sql)
    : handle_(handle), sql_(std::move(sql)), parameterCount_(sqlite3_bind_parameter_count(handle)) {}

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(handle_); }

void SQLiteStatement::reset() { sqlite3_reset(handle_); }

int SQLiteStatement::bindNull(int index) { return sqlite3_bind_null(handle_, index); }

int SQLiteStatement::bindInteger(int index, int64_t value) { return sqlite3_bind_int64(handle_, index, value); }

int SQLiteStatement::bindDouble(int index, double value) { return sqlite3_bind_double(handle_, index, value); }

int SQLiteStatement::bindText(int index, std::string_view value, Storage storage) {
    return sqlite3_bind_text64(handle_, index, value.data(), value.size(), destructorFor(storage), SQLITE_UTF8);
}

int SQLiteStatement::bindBytes(int index, const Bytes& value, Storage storage) {
    // An empty vector has no data pointer, which SQLite would store as NULL: bind an empty blob.
    if (value.empty()) return sqlite3_bind_zeroblob(handle_, index, 0);
    return sqlite3_bind_blob64(handle_, index, value.data(), value.size(), destructorFor(storage));
}

}  // namespace quenta

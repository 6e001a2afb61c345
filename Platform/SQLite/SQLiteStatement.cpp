/*
 * Owns one prepared statement, from construction until it is finalized, and does its binding,
 * resetting and column lookup. A lookup by name first tries the order in which the names were last
 * asked and falls back to a case-insensitive map, built on first use.
 */
#include "Platform/SQLite/SQLiteStatement.h"

#include <sqlite3.h>

namespace quenta {

namespace {
// SQLITE_TRANSIENT makes SQLite copy the value during the bind call; SQLITE_STATIC keeps only the
// pointer, so the caller's memory must stay valid while the statement uses it.
sqlite3_destructor_type destructorFor(SQLiteStatement::Storage storage) {
    return storage == SQLiteStatement::Storage::Copied ? SQLITE_TRANSIENT : SQLITE_STATIC;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// Hashes the lowered letters, so that "ID" and "id", equal to CaseInsensitiveEqual, also share a
// hash, as the map requires.
size_t SQLiteStatement::CaseInsensitiveHash::operator()(std::string_view name) const {
    size_t hash = 14695981039346656037ULL;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ULL;
    return hash;
}

bool SQLiteStatement::CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

SQLiteStatement::SQLiteStatement(sqlite3_stmt* handle, std::string sql)
    : handle_(handle), sql_(std::move(sql)), parameterCount_(sqlite3_bind_parameter_count(handle)) {}

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(handle_); }

// The bound values survive a reset and stay until they are bound anew.
void SQLiteStatement::reset() { sqlite3_reset(handle_); }

int SQLiteStatement::columnIndex(std::string_view name) {
    const int count = sqlite3_column_count(handle_);
    if (count != namedColumnCount_) {
        columnsByName_.clear();
        lookupsInOrder_.clear();
        // The first of two columns of one name wins, as a lookup by name has always answered.
        for (int column = 0; column < count; ++column) columnsByName_.emplace(sqlite3_column_name(handle_, column), column);
        namedColumnCount_ = count;
    }
    const size_t at = lookupsOnRow_++;
    // The comparison is exact: asking "ID" where "id" was remembered goes to the map, which finds
    // the same column. A remembered -1 is answered here too.
    if (at < lookupsInOrder_.size() && lookupsInOrder_[at].name == name) return lookupsInOrder_[at].column;
    const auto found = columnsByName_.find(name);
    const int column = found == columnsByName_.end() ? -1 : found->second;
    // This row asks otherwise from here on: remember its order instead.
    if (at <= lookupsInOrder_.size()) {
        // Cuts the order at the first difference: with "id", "name", "age" remembered, asking
        // "id", "age" leaves just those two. The check above skips positions past the end, which
        // can follow a clearing in mid-row, as resize() would fill the gap with blank lookups.
        lookupsInOrder_.resize(at);
        lookupsInOrder_.push_back({std::string(name), column});
    }
    return column;
}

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

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Platform/Foundation/Bytes.h"

struct sqlite3_stmt;

namespace quenta {

// One prepared statement of a connection, kept in that connection's statement cache and reused.
// Values reach its "?" placeholders only by binding, by position from 1, never as SQL text.
class SQLiteStatement {
public:
    // How bound text and bytes are kept: Borrowed while the caller's values outlive the step
    // (updates), Copied when they may not (queries, whose rows are read later).
    enum class Storage { Borrowed, Copied };

    SQLiteStatement(sqlite3_stmt* handle, std::string sql);
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    sqlite3_stmt* handle() const { return handle_; }
    const std::string& sql() const { return sql_; }
    int parameterCount() const { return parameterCount_; }

    // A statement is in use from its execution until its rows are read or its result set closed;
    // the cache hands out another copy of the same SQL meanwhile.
    bool inUse() const { return inUse_; }
    void setInUse(bool inUse) { inUse_ = inUse; }
    // Makes the statement ready to run again (its rows dropped).
    void reset();

    // The index of the named result column (case does not matter), -1 when there is none. The
    // names are read once per prepared statement (again only when SQLite prepared it anew with
    // another number of columns). A row reader asks for the same names in the same order on every
    // row, so the n-th lookup of a row is first compared with the n-th name asked on the row
    // before: a match answers what that lookup found, without hashing the name.
    int columnIndex(std::string_view name);
    // Marks the start of a new row for the lookups by name.
    void startRow() { lookupsOnRow_ = 0; }

    // Binds the values to placeholders 1..n; answers SQLite's result code (0 on success).
    template <class... Values>
    int bindAll(Storage storage, const Values&... values) {
        return bindAllAfter(0, storage, values...);
    }
    // Binds the values to the placeholders after the first `skipped` ones.
    template <class... Values>
    int bindAllAfter(int skipped, [[maybe_unused]] Storage storage, const Values&... values) {
        int index = skipped;
        int result = 0;
        ((result = result == 0 ? bindValue(++index, values, storage) : result), ...);
        return result;
    }

private:
    template <class Value>
    int bindValue(int index, const Value& value, Storage storage) {
        using T = std::decay_t<Value>;
        if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
            return bindNull(index);
        } else if constexpr (requires(const T& v) { v.has_value(); *v; }) {
            return value.has_value() ? bindValue(index, *value, storage) : bindNull(index);
        } else if constexpr (std::is_enum_v<T>) {
            return bindInteger(index, static_cast<int64_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(!(std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)),
                          "an unsigned 64-bit value does not fit SQLite's integer; convert it explicitly");
            return bindInteger(index, static_cast<int64_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            return bindDouble(index, static_cast<double>(value));
        } else if constexpr (std::is_same_v<T, Bytes>) {
            return bindBytes(index, value, storage);
        } else {
            static_assert(std::is_convertible_v<const Value&, std::string_view>, "no SQLite binding for this type");
            return bindText(index, std::string_view(value), storage);
        }
    }
    int bindNull(int index);
    int bindInteger(int index, int64_t value);
    int bindDouble(int index, double value);
    int bindText(int index, std::string_view value, Storage storage);
    int bindBytes(int index, const Bytes& value, Storage storage);

    // Column names compared without regard to ASCII case.
    struct CaseInsensitiveHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct CaseInsensitiveEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    sqlite3_stmt* handle_;
    std::string sql_;
    int parameterCount_;
    bool inUse_ = false;
    std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> columnsByName_;
    int namedColumnCount_ = -1;  // the column count when the names were read; -1 before
    struct Lookup {
        std::string name;  // as asked
        int column;
    };
    std::vector<Lookup> lookupsInOrder_;  // the lookups of the last row that asked, in order
    size_t lookupsOnRow_ = 0;
};

}  // namespace quenta

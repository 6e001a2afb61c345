#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

class SQLiteDatabase;
class SQLiteStatement;

// The rows of one query, read one at a time with next(). Columns are read by index (from 0) or by
// name (case does not matter); an unknown column or a NULL reads as 0, "" or empty bytes.
// Closing it (or destroying it) frees its statement for the next use; it must be closed before its
// connection is, and is used only by the thread that uses the connection.
class SQLiteResultSet {
public:
    // A result set with no rows (a query that could not run).
    SQLiteResultSet() = default;
    SQLiteResultSet(SQLiteDatabase& database, SQLiteStatement& statement);
    ~SQLiteResultSet();
    SQLiteResultSet(SQLiteResultSet&& other) noexcept;
    SQLiteResultSet& operator=(SQLiteResultSet&& other) noexcept;
    SQLiteResultSet(const SQLiteResultSet&) = delete;
    SQLiteResultSet& operator=(const SQLiteResultSet&) = delete;

    // Moves to the next row; false at the end or on an error (then the connection's hadError()).
    bool next();
    void close();

    int columnCount() const;
    // The index of the named column, -1 when the query has no such column.
    int columnIndex(std::string_view name) const;

    bool columnIsNull(int column) const;
    int intForColumn(int column) const;
    int64_t longForColumn(int column) const;
    double doubleForColumn(int column) const;
    bool boolForColumn(int column) const;
    std::string stringForColumn(int column) const;
    Bytes dataForColumn(int column) const;

    bool columnIsNull(std::string_view name) const { return columnIsNull(columnIndex(name)); }
    int intForColumn(std::string_view name) const { return intForColumn(columnIndex(name)); }
    int64_t longForColumn(std::string_view name) const { return longForColumn(columnIndex(name)); }
    double doubleForColumn(std::string_view name) const { return doubleForColumn(columnIndex(name)); }
    bool boolForColumn(std::string_view name) const { return boolForColumn(columnIndex(name)); }
    std::string stringForColumn(std::string_view name) const { return stringForColumn(columnIndex(name)); }
    Bytes dataForColumn(std::string_view name) const { return dataForColumn(columnIndex(name)); }

private:
    bool hasColumn(int column) const;

    SQLiteDatabase* database_ = nullptr;
    SQLiteStatement* statement_ = nullptr;
    bool onRow_ = false;
};

}  // namespace quenta

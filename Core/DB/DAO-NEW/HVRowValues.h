#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Model/RecordTypes.h"
#include "Platform/SQLite/SQLiteResultSet.h"

namespace quenta::HVRowValues {

// How the stores read a column into a record field, by position or by name: an integer column
// that is NULL reads as 0, a text column that is NULL as no text.
template <class Column>
Number number(const SQLiteResultSet& rows, Column column) {
    return rows.longForColumn(column);
}
// The same, cut to 32 bits as the record's 32-bit fields are.
template <class Column>
Number number32(const SQLiteResultSet& rows, Column column) {
    return rows.intForColumn(column);
}
// An integer that stays absent when the column is NULL (birthdays).
template <class Column>
Number numberOrNone(const SQLiteResultSet& rows, Column column) {
    if (rows.columnIsNull(column)) return std::nullopt;
    return rows.longForColumn(column);
}
template <class Column>
Text text(const SQLiteResultSet& rows, Column column) {
    if (rows.columnIsNull(column)) return std::nullopt;
    return rows.stringForColumn(column);
}

// The ids as a JSON array, each once: the value of a "json_each(?)" that puts a list of ids in
// one statement.
inline std::string jsonArray(std::vector<int64_t> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::string array = "[";
    for (const int64_t id : ids) {
        if (array.size() > 1) array += ',';
        array += std::to_string(id);
    }
    return array + "]";
}

// The text form of a field in an exception reason.
inline std::string describe(const Number& value) { return value ? std::to_string(*value) : "(null)"; }
inline std::string describe(const Text& value) { return value ? *value : "(null)"; }

}  // namespace quenta::HVRowValues

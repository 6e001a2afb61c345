#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/DB/DAO-NEW/HVDataBase.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// The base of the data-access classes that read rows into records: one statement per call, every
// value bound, rows turned into records by a reader function (columns read with HVRowValues).
// Reads yield an empty list, none or 0 when the statement fails; writes answer whether it
// succeeded (the subclass throws).
class HVRecordDatabase : public HVDataBase {
public:
    using HVDataBase::HVDataBase;

protected:
    template <class Read, class... Values>
    auto queryList(Read read, std::string_view sql, const Values&... values) const {
        std::vector<decltype(read(std::declval<const SQLiteResultSet&>()))> list;
        queryInDatabase([&](SQLiteDatabase& db) { list = readAll(db.executeQuery(sql, values...), read); });
        return list;
    }

    // The first row's record, or an empty (null) record when there is none.
    template <class Read, class... Values>
    auto queryFirst(Read read, std::string_view sql, const Values&... values) const {
        decltype(read(std::declval<const SQLiteResultSet&>())) record{};
        queryInDatabase([&](SQLiteDatabase& db) { record = readFirst(db.executeQuery(sql, values...), read); });
        return record;
    }

    // The first column of the first row as an integer (a count); 0 when there is none.
    template <class... Values>
    int64_t queryInteger(std::string_view sql, const Values&... values) const {
        int64_t value = 0;
        queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery(sql, values...);
            if (rows.next()) value = rows.longForColumn(0);
        });
        return value;
    }

    // Runs one write statement on the write connection; answers whether it succeeded.
    template <class... Values>
    bool executeUpdate(std::string_view sql, const Values&... values) const {
        return updateDatabase([&](SQLiteDatabase& db) { return db.executeUpdate(sql, values...); });
    }

    template <class Read>
    static auto readAll(SQLiteResultSet rows, Read read) {
        std::vector<decltype(read(std::declval<const SQLiteResultSet&>()))> list;
        while (rows.next()) list.push_back(read(rows));
        return list;
    }
    template <class Read>
    static auto readFirst(SQLiteResultSet rows, Read read) {
        decltype(read(std::declval<const SQLiteResultSet&>())) record{};
        if (rows.next()) record = read(rows);
        return record;
    }
};

}  // namespace quenta

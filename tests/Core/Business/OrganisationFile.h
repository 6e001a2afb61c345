#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/HVOrganizaionManager.h"

// Statements of a test on the shared organisation store's file.
namespace quenta::test::OrganisationFile {

// The first column of the first row, 0 when there is none.
inline int64_t integer(const std::string& sql) {
    int64_t value = 0;
    HVOrganizaionManager::getInstance()->dbQueue()->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(sql);
        if (rows.next()) value = rows.longForColumn(0);
    });
    return value;
}

// The first column of every row.
inline std::vector<std::string> texts(const std::string& sql) {
    std::vector<std::string> values;
    HVOrganizaionManager::getInstance()->dbQueue()->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(sql);
        while (rows.next()) values.push_back(rows.stringForColumn(0));
    });
    return values;
}

inline void execute(const std::string& sql) {
    HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase(
            [&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage(); });
}

}  // namespace quenta::test::OrganisationFile

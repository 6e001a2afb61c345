#pragma once

#include <string_view>

#include "Platform/SQLite/SQLiteDatabase.h"

// A table rebuilt whole beside the live one and then put in its place: rows are appended to a
// table without secondary indexes, which are then built once by sorting, instead of every row
// finding its place in every index of the live table. Both steps run inside the caller's
// transaction, so readers see the old table until it commits and a rollback keeps it.
namespace quenta::HVTableReplacement {

// Makes `copy` an empty table with the columns and constraints of `live` (none of its indexes or
// triggers), in place of any table of that name.
bool createEmptyCopy(SQLiteDatabase& db, std::string_view live, std::string_view copy);

// Drops `live` and renames `copy` to it, then gives it the indexes and triggers `live` had.
bool replace(SQLiteDatabase& db, std::string_view live, std::string_view copy);

}  // namespace quenta::HVTableReplacement

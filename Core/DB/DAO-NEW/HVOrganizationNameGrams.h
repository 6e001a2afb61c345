#pragma once

#include <cstdint>
#include <vector>

#include "Platform/SQLite/SQLiteDatabase.h"

// The index of member names by their grams: every single character and every pair of adjacent
// characters of a name, ASCII letters in lower case, one row per gram, name and member, ordered by
// gram, then name, then member. A search for names containing a key reads the rows of the key's
// first gram (one or two characters) in name order and keeps those whose name contains the key, so
// it neither scans the members nor sorts them, and a count reads only those rows.
//
// Triggers on `organizationMember` keep the index in step with every insert, delete, replace and
// change of name or organisation, so that no writer of members has to know of it. A bulk writer
// (the export of a download, emptying the directory) pauses them or writes members into a table
// without them, and then rebuilds the grams of the organisations it touched in one sorted pass:
// per-row maintenance of 100,000 members costs ten times that.
namespace quenta::HVOrganizationNameGrams {

// Creates the table and its triggers when missing and, in the same file, lets the write connection
// fire delete triggers for replaced rows. Grams are rebuilt when they disagree with the members in
// a way a file from before the index shows (members but no grams, or grams but no members).
// Answers whether every statement succeeded.
bool install(SQLiteDatabase& db);

// Stops the triggers until resume; inside one transaction with it.
bool pause(SQLiteDatabase& db);
bool resume(SQLiteDatabase& db);

// Replaces the grams of these organisations by those of their members now stored: the grams that
// stay and the new ones are written in order into a new table, which takes the old one's place.
bool rebuildOrganizations(SQLiteDatabase& db, const std::vector<int64_t>& orgIds);
// Removes every gram.
bool clear(SQLiteDatabase& db);

}  // namespace quenta::HVOrganizationNameGrams

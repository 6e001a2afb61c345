/*
 * Rebuilds a table from SQLite's own record of it: the statements kept in sqlite_master are read
 * back and run again as text. The caller makes the empty copy, fills it, then has it replace the
 * live table, all on one connection. Table names are spliced into the statements unquoted, so they
 * must be plain identifiers.
 */
#include "Core/DB/DAO-NEW/HVTableReplacement.h"

#include <string>
#include <vector>

namespace quenta::HVTableReplacement {

namespace {
std::vector<std::string> schemaOf(SQLiteDatabase& db, std::string_view table, std::string_view types) {
    std::vector<std::string> statements;
    // Entries with NULL sql are the indexes SQLite makes for UNIQUE and PRIMARY KEY constraints;
    // they come back with the table definition. The sort key is 0 for an index and 1 for a
    // trigger, so triggers come last.
    SQLiteResultSet rows = db.executeQuery(
            "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL AND type IN (SELECT value FROM json_each(?)) "
            "ORDER BY type = 'trigger'",
            std::string(table), std::string(types));
    while (rows.next()) statements.push_back(rows.stringForColumn(0));
    return statements;
}
}  // namespace

bool createEmptyCopy(SQLiteDatabase& db, std::string_view live, std::string_view copy) {
    const std::vector<std::string> definition = schemaOf(db, live, R"(["table"])");
    if (definition.size() != 1) return false;
    // "CREATE TABLE t (id INTEGER)" is cut to "(id INTEGER)", which then follows the new name.
    const size_t columns = definition.front().find('(');
    if (columns == std::string::npos) return false;
    const std::string name(copy);
    return db.executeUpdate("DROP TABLE IF EXISTS " + name) &&
           db.executeUpdate("CREATE TABLE " + name + " " + definition.front().substr(columns));
}

bool replace(SQLiteDatabase& db, std::string_view live, std::string_view copy) {
    // Must be read before the drop, which removes these entries from sqlite_master.
    const std::vector<std::string> indexesAndTriggers = schemaOf(db, live, R"(["index","trigger"])");
    const std::string name(live);
    if (!db.executeUpdate("DROP TABLE " + name)) return false;
    // Nothing names the copy, so the rename has nothing to rewrite; without the legacy rename SQLite
    // would check every trigger of the file, and one that names the dropped table would fail it.
    const bool renamed = db.executeUpdate("PRAGMA legacy_alter_table = ON") &&
                         db.executeUpdate("ALTER TABLE " + std::string(copy) + " RENAME TO " + name);
    // Runs after a failed rename too, because the setting belongs to the connection and would
    // outlast this call.
    if (!db.executeUpdate("PRAGMA legacy_alter_table = OFF") || !renamed) return false;
    for (const std::string& statement : indexesAndTriggers) {
        if (!db.executeUpdate(statement)) return false;
    }
    return true;
}

}  // namespace quenta::HVTableReplacement

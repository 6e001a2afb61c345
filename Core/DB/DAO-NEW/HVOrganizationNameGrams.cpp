#include "Core/DB/DAO-NEW/HVOrganizationNameGrams.h"

#include <string>

namespace quenta::HVOrganizationNameGrams {

namespace {
// The grams of the name X, one per pair of a position and a width of 1 or 2 characters that fits
// in the name: the positions come from a JSON array of length(X) zeros (no recursive query, which a
// trigger may not hold). SQLite's lower() folds ASCII letters only, as its LIKE ignores their case.
#define QUENTA_GRAM(X) "substr(lower(" X "), position.key + 1, width.value)"
#define QUENTA_GRAM_SOURCES(X)                                                                          \
    "json_each('[' || substr(replace(hex(zeroblob(length(" X "))), '00', '0,'), 1, 2 * length(" X ") - 1) " \
    "|| ']') AS position, json_each('[1,2]') AS width"
#define QUENTA_GRAM_FITS(X) "position.key + width.value <= length(" X ")"
#define QUENTA_NOT_PAUSED "NOT EXISTS (SELECT 1 FROM organizationMember_name_gram_paused)"
#define QUENTA_ADD_GRAMS(ROW, TABLES)                                                                         \
    "INSERT OR IGNORE INTO organizationMember_name_gram(gram, name, member_id, org_id) SELECT " QUENTA_GRAM( \
            ROW ".name") ", " ROW ".name, " ROW ".member_id, " ROW ".org_id FROM " TABLES QUENTA_GRAM_SOURCES(ROW ".name")
#define QUENTA_REMOVE_GRAMS(ROW)                                                                                    \
    "DELETE FROM organizationMember_name_gram WHERE name = " ROW ".name AND member_id = " ROW ".member_id AND gram " \
    "IN (SELECT " QUENTA_GRAM(ROW ".name") " FROM " QUENTA_GRAM_SOURCES(ROW ".name") " WHERE " QUENTA_GRAM_FITS(ROW ".name") ")"

constexpr std::string_view kInstall[] = {
        "PRAGMA recursive_triggers = ON",  // a REPLACE of a member fires the delete trigger too
        "CREATE TABLE IF NOT EXISTS organizationMember_name_gram (gram text NOT NULL, name text NOT NULL, member_id "
        "integer NOT NULL, org_id integer, PRIMARY KEY (gram, name, member_id)) WITHOUT ROWID",
        "CREATE TABLE IF NOT EXISTS organizationMember_name_gram_paused (paused integer)",
        "CREATE TRIGGER IF NOT EXISTS organizationMember_name_gram_insert AFTER INSERT ON organizationMember "
        "WHEN " QUENTA_NOT_PAUSED " BEGIN " QUENTA_ADD_GRAMS("new", "") " WHERE " QUENTA_GRAM_FITS("new.name") "; END",
        "CREATE TRIGGER IF NOT EXISTS organizationMember_name_gram_delete AFTER DELETE ON organizationMember "
        "WHEN " QUENTA_NOT_PAUSED " BEGIN " QUENTA_REMOVE_GRAMS("old") "; END",
        "CREATE TRIGGER IF NOT EXISTS organizationMember_name_gram_update AFTER UPDATE OF name, member_id, org_id ON "
        "organizationMember WHEN " QUENTA_NOT_PAUSED " BEGIN " QUENTA_REMOVE_GRAMS("old") "; " QUENTA_ADD_GRAMS("new", "")
        " WHERE " QUENTA_GRAM_FITS("new.name") "; END",
};

// In gram order, so that the rows are appended to the index rather than scattered through it.
constexpr std::string_view kAddOrganizations =
        QUENTA_ADD_GRAMS("m", "organizationMember AS m, ") " WHERE m.org_id IN (SELECT value FROM json_each(?)) AND "
        QUENTA_GRAM_FITS("m.name") " ORDER BY 1, 2, 3";
constexpr std::string_view kAddAll =
        QUENTA_ADD_GRAMS("m", "organizationMember AS m, ") " WHERE " QUENTA_GRAM_FITS("m.name") " ORDER BY 1, 2, 3";
#undef QUENTA_GRAM
#undef QUENTA_GRAM_SOURCES
#undef QUENTA_GRAM_FITS
#undef QUENTA_NOT_PAUSED
#undef QUENTA_ADD_GRAMS
#undef QUENTA_REMOVE_GRAMS

bool exists(SQLiteDatabase& db, std::string_view sql) { return db.executeQuery(sql).next(); }

std::string jsonArray(const std::vector<int64_t>& ids) {
    std::string text = "[";
    for (int64_t id : ids) text += (text.size() > 1 ? "," : "") + std::to_string(id);
    return text + "]";
}
}  // namespace

bool install(SQLiteDatabase& db) {
    bool good = true;
    for (std::string_view statement : kInstall) good = db.executeUpdate(statement) && good;
    if (!good) return false;
    const bool grams = exists(db, "SELECT 1 FROM organizationMember_name_gram LIMIT 1");
    const bool names = exists(db, "SELECT 1 FROM organizationMember WHERE length(name) > 0 LIMIT 1");
    if (names && !grams) return db.executeUpdate(kAddAll);
    if (grams && !names) return clear(db);
    return true;
}

bool pause(SQLiteDatabase& db) { return db.executeUpdate("INSERT INTO organizationMember_name_gram_paused VALUES (1)"); }

bool resume(SQLiteDatabase& db) { return db.executeUpdate("DELETE FROM organizationMember_name_gram_paused"); }

bool rebuildOrganizations(SQLiteDatabase& db, const std::vector<int64_t>& orgIds) {
    if (orgIds.empty()) return true;
    const std::string ids = jsonArray(orgIds);
    return db.executeUpdate("DELETE FROM organizationMember_name_gram WHERE org_id IN (SELECT value FROM json_each(?))", ids) &&
           db.executeUpdate(kAddOrganizations, ids);
}

bool clear(SQLiteDatabase& db) { return db.executeUpdate("DELETE FROM organizationMember_name_gram"); }

}  // namespace quenta::HVOrganizationNameGrams

#include "Core/DB/DAO-NEW/HVOrganizationNameGrams.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "Core/DB/DAO-NEW/HVTableReplacement.h"
#include "Core/Model/RecordTypes.h"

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

constexpr std::string_view kTable = "organizationMember_name_gram";
constexpr std::string_view kNewTable = "organizationMember_name_gram_tmp";
constexpr std::string_view kKeepOthers =
        "INSERT INTO organizationMember_name_gram_tmp(gram, name, member_id, org_id) SELECT gram, name, member_id, org_id "
        "FROM organizationMember_name_gram WHERE org_id IS NULL OR org_id NOT IN (SELECT value FROM json_each(?))";
// In table order: read through the index of organisations, every row would be a look-up of its own.
constexpr std::string_view kMembersOf =
        "SELECT member_id, org_id, name FROM organizationMember NOT INDEXED WHERE org_id IN (SELECT value FROM "
        "json_each(?)) AND length(name) > 0";
constexpr std::string_view kAllMembers = "SELECT member_id, org_id, name FROM organizationMember WHERE length(name) > 0";
#undef QUENTA_GRAM
#undef QUENTA_GRAM_SOURCES
#undef QUENTA_GRAM_FITS
#undef QUENTA_NOT_PAUSED
#undef QUENTA_ADD_GRAMS
#undef QUENTA_REMOVE_GRAMS

bool exists(SQLiteDatabase& db, std::string_view sql) { return db.executeQuery(sql).next(); }

// The members whose grams a bulk writer adds, and their grams, made here as the triggers make them
// in SQL: SQLite's length() and substr() read a name up to its first NUL, a character being a byte
// and, after a lead byte (0xC0 and up), the continuation bytes (0x80-0xBF) that follow it; lower()
// folds ASCII letters only.
class Grams {
public:
    void add(int64_t memberId, Number orgId, std::string name) { members_.push_back(Member{memberId, orgId, std::move(name)}); }

    // Inserts them into the table in key order (appended to it rather than scattered through it),
    // each gram of a name once. Members are ranked in (name, id) order, so that each gram's list of
    // ranks, filled in rank order, is in the table's order too.
    bool insertInto(SQLiteDatabase& db, std::string_view table) {
        std::sort(members_.begin(), members_.end(),
                  [](const Member& a, const Member& b) { return std::tie(a.name, a.id) < std::tie(b.name, b.id); });
        std::map<std::string, std::vector<uint32_t>> ranksByGram;
        for (size_t rank = 0; rank < members_.size(); ++rank) {
            std::string folded = members_[rank].name.substr(0, members_[rank].name.find('\0'));
            for (char& byte : folded) {
                if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
            }
            auto add = [&](std::string gram) {
                std::vector<uint32_t>& ranks = ranksByGram[std::move(gram)];
                if (ranks.empty() || ranks.back() != rank) ranks.push_back(static_cast<uint32_t>(rank));
            };
            for (size_t at = 0; at < folded.size(); at = next(folded, at)) {
                const size_t second = next(folded, at);
                add(folded.substr(at, second - at));
                if (second < folded.size()) add(folded.substr(at, next(folded, second) - at));
            }
        }
        const std::string insert = "INSERT INTO " + std::string(table) + "(gram, name, member_id, org_id) VALUES (?, ?, ?, ?)";
        for (const auto& [gram, ranks] : ranksByGram) {
            for (const uint32_t rank : ranks) {
                const Member& member = members_[rank];
                if (!db.executeUpdate(insert, gram, member.name, member.id, member.org)) return false;
            }
        }
        return true;
    }

private:
    struct Member {
        int64_t id = 0;
        Number org;
        std::string name;
    };

    // The byte offset of the character after the one at `at`.
    static size_t next(const std::string& text, size_t at) {
        if (static_cast<unsigned char>(text[at++]) >= 0xC0) {
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        }
        return at;
    }

    std::vector<Member> members_;
};

// Adds the grams of the members the query selects (member_id, org_id, name) to the table.
template <class... Values>
bool addGrams(SQLiteDatabase& db, std::string_view table, std::string_view members, const Values&... values) {
    Grams grams;
    {
        SQLiteResultSet rows = db.executeQuery(members, values...);
        while (rows.next()) {
            grams.add(rows.longForColumn(0), rows.columnIsNull(1) ? Number() : Number(rows.longForColumn(1)), rows.stringForColumn(2));
        }
        if (db.hadError()) return false;
    }
    return grams.insertInto(db, table);
}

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
    if (names && !grams) return addGrams(db, kTable, kAllMembers);
    if (grams && !names) return clear(db);
    return true;
}

bool pause(SQLiteDatabase& db) { return db.executeUpdate("INSERT INTO organizationMember_name_gram_paused VALUES (1)"); }

bool resume(SQLiteDatabase& db) { return db.executeUpdate("DELETE FROM organizationMember_name_gram_paused"); }

bool rebuildOrganizations(SQLiteDatabase& db, const std::vector<int64_t>& orgIds) {
    if (orgIds.empty()) return true;
    const std::string ids = jsonArray(orgIds);
    return HVTableReplacement::createEmptyCopy(db, kTable, kNewTable) && db.executeUpdate(kKeepOthers, ids) &&
           addGrams(db, kNewTable, kMembersOf, ids) && HVTableReplacement::replace(db, kTable, kNewTable);
}

bool clear(SQLiteDatabase& db) { return db.executeUpdate("DELETE FROM organizationMember_name_gram"); }

}  // namespace quenta::HVOrganizationNameGrams

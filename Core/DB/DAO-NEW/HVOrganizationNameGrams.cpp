#include "Core/DB/DAO-NEW/HVOrganizationNameGrams.h"

#include <algorithm>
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
    void add(int64_t memberId, Number orgId, std::string name) {
        std::string folded = name.substr(0, name.find('\0'));
        for (char& byte : folded) {
            if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
        }
        members_.push_back(Member{memberId, orgId, std::move(name), std::move(folded)});
    }

    // Inserts them into the table in key order (appended to it rather than scattered through it),
    // each gram of a name once.
    bool insertInto(SQLiteDatabase& db, std::string_view table) {
        // Members in (name, id) order, so that a gram's place among equal grams is its member's rank.
        std::sort(members_.begin(), members_.end(),
                  [](const Member& a, const Member& b) { return std::tie(a.name, a.id) < std::tie(b.name, b.id); });
        std::vector<Gram> grams;
        for (size_t rank = 0; rank < members_.size(); ++rank) {
            const std::string& folded = members_[rank].folded;
            for (size_t at = 0; at < folded.size(); at = end(folded, at, 1)) {
                const auto place = static_cast<uint32_t>(at);
                grams.push_back(Gram{prefix(gramOf(rank, place)), static_cast<uint32_t>(rank), place});
                if (end(folded, at, 1) < folded.size()) {  // a second character follows
                    grams.push_back(Gram{prefix(gramOf(rank, place | kPair)), static_cast<uint32_t>(rank), place | kPair});
                }
            }
        }
        std::sort(grams.begin(), grams.end(), [this](const Gram& a, const Gram& b) {
            if (a.prefix != b.prefix) return a.prefix < b.prefix;
            // Equal first 8 bytes without a padding zero: grams that may go on.
            if ((a.prefix & 0xFF) != 0) {
                const std::string_view left = gramOf(a.rank, a.place);
                const std::string_view right = gramOf(b.rank, b.place);
                if (left != right) return left < right;
            }
            return a.rank < b.rank;
        });
        const std::string insert = "INSERT INTO " + std::string(table) + "(gram, name, member_id, org_id) VALUES (?, ?, ?, ?)";
        for (size_t at = 0; at < grams.size(); ++at) {
            const Gram& gram = grams[at];
            const std::string_view text = gramOf(gram.rank, gram.place);
            if (at > 0 && grams[at - 1].rank == gram.rank && gramOf(gram.rank, grams[at - 1].place) == text) continue;
            const Member& member = members_[gram.rank];
            if (!db.executeUpdate(insert, text, member.name, member.id, member.org)) return false;
        }
        return true;
    }

private:
    struct Member {
        int64_t id = 0;
        Number org;
        std::string name;
        std::string folded;  // lower case, up to the first NUL
    };
    struct Gram {
        uint64_t prefix = 0;  // the first 8 bytes, big-endian, zero-padded (grams hold no NUL)
        uint32_t rank = 0;
        uint32_t place = 0;  // byte offset in the folded name, with kPair for 2 characters
    };
    static constexpr uint32_t kPair = 1u << 31;

    // The byte offset `characters` characters on from `at`, or the end.
    static size_t end(const std::string& text, size_t at, size_t characters) {
        for (; characters > 0 && at < text.size(); --characters) {
            if (static_cast<unsigned char>(text[at++]) >= 0xC0) {
                while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
            }
        }
        return at;
    }
    std::string_view gramOf(uint32_t rank, uint32_t place) const {
        const std::string& folded = members_[rank].folded;
        const size_t at = place & ~kPair;
        return std::string_view(folded).substr(at, end(folded, at, (place & kPair) != 0 ? 2 : 1) - at);
    }
    static uint64_t prefix(std::string_view gram) {
        uint64_t packed = 0;
        for (size_t at = 0; at < 8; ++at) packed = packed << 8 | (at < gram.size() ? static_cast<unsigned char>(gram[at]) : 0u);
        return packed;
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

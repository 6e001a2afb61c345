/*
 * Answers questions about the organisation directory: tree rows, members, pages of children and
 * the member search. A search first becomes a Search value, which picks between the gram
 * statements and a scan of the name or mobile column; the count and the pages build it alike, so
 * they cover the same members. Tree reads start from a bare row, which structIn completes with a
 * member, or with an unfold mark and member count. Lookups that may meet dangling ids go through
 * firstResolved, which tries them in order inside one read. Pages continue either from an offset
 * or after the last row already shown. keep is the one method that writes.
 */
#include "Core/DB/DAO-NEW/HVOrganizationDatabase.h"

#include <cctype>
#include <optional>
#include <string>
#include <unordered_map>

#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"
#include "Core/DB/DAO-NEW/HVOrganizationRows.h"

namespace quenta {

namespace {
// A node id that names a node, or none for the top level.
std::optional<int64_t> nodeOf(const Number& node) {
    // Ids below 1 count as no node. The child queries then use parent 0, while a search drops its
    // subtree condition and covers the whole tree.
    if (!node || *node < 1) return std::nullopt;
    return *node;
}

// The completion of a tree row inside the read that found it.
void complete(SQLiteDatabase& db, HVModelOrganizationStruct& node, HVOrganizationMemberCounts* memberCounts) {
    if (node.type == HVOrganizationDatabase::kMemberEntry) {
        SQLiteResultSet rows = db.executeQuery("select ALL * from organizationMember where member_id = ?", node.orgMemberID);
        if (rows.next()) node.orgMember = HVOrganizationRows::readMember(rows);
    } else if (node.type == HVOrganizationDatabase::kBranch) {
        // Without a display row `unfold` keeps the value it had, so callers can tell "never set"
        // from folded (0) and unfolded (1).
        SQLiteResultSet unfold = db.executeQuery("SELECT unfold FROM orgDisplayTree where struct_id = ?", node.structID);
        if (unfold.next()) node.unfold = unfold.boolForColumn(0) ? 1 : 0;
        unfold.close();
        const std::string code = node.code.value_or("");
        // The count covers the whole subtree, found by the code, so it is the costly part of
        // completing a branch. The shared counts are used when the database was given them;
        // otherwise the subtree is counted on each call.
        node.memberCount = memberCounts ? memberCounts->count(db, code) : HVOrganizationMemberCounts::countAnew(db, code);
    }
}

// Takes the open connection instead of going through the queue, so that structIn and firstResolved
// can call it within a read already under way.
std::shared_ptr<HVModelOrganizationStruct> rowIn(SQLiteDatabase& db, const Number& structId) {
    SQLiteResultSet rows = db.executeQuery("SELECT ALL * FROM organizationTree where struct_id = ?", structId);
    return rows.next() ? HVOrganizationRows::readStruct(rows) : nullptr;
}


std::shared_ptr<HVModelOrganizationMember> memberIn(SQLiteDatabase& db, const Number& memberId) {
    SQLiteResultSet rows = db.executeQuery("select ALL * from organizationMember where member_id = ?", memberId);
    return rows.next() ? HVOrganizationRows::readMember(rows) : nullptr;
}
}  // namespace

// A search prepared for binding. An empty orgId, low or high is bound as NULL, which switches off
// its condition through the `IS NULL OR` tests in the statements.
struct HVOrganizationDatabase::Search {
    // Set when a node was asked for but has no row. Callers must test it before running a
    // statement, since low and high then come from an empty code and not from a real node.
    bool findsNobody = false;
    bool mobiles = false;
    bool byGrams = false;  // names, through the name grams
    std::string key;
    std::optional<int64_t> orgId;
    std::string pattern;
    std::optional<std::string> low;
    std::optional<std::string> high;
};

bool HVOrganizationDatabase::searchesMobiles(const std::string& key) {
    // The cast matters: std::isspace and std::isdigit are undefined for negative values, which the
    // bytes of non-ASCII text can be where char is signed.
    size_t at = 0;
    while (at < key.size() && std::isspace(static_cast<unsigned char>(key[at]))) ++at;
    // At most one sign is skipped: " +86" searches mobiles, while "+-5" and "a1" search names.
    if (at < key.size() && (key[at] == '+' || key[at] == '-')) ++at;
    return at < key.size() && std::isdigit(static_cast<unsigned char>(key[at]));
}

// The key `5%_a` becomes `%5\%\_a%`, which matches only together with the `ESCAPE '\'` of the
// statements. An empty key gives `%%`, which matches every value that is not NULL.
std::string HVOrganizationDatabase::containsPattern(const std::string& key) {
    std::string pattern = "%";
    for (char c : key) {
        if (c == '\\' || c == '%' || c == '_') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

HVOrganizationDatabase::Search HVOrganizationDatabase::searchFor(const std::string& key, const Number& orgId,
                                                                 const Number& node) const {
    Search search;
    search.mobiles = searchesMobiles(key);
    // An empty key has no first character to look up a gram by, so it falls back to the plain name
    // search, where its pattern accepts every name.
    search.byGrams = !search.mobiles && !key.empty();
    search.key = key;
    search.orgId = orgId;
    search.pattern = containsPattern(key);
    if (const auto id = nodeOf(node)) {
        std::optional<std::string> code;
        queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery("select code from organizationTree where struct_id = ?", *id);
            // A stored node with a NULL code yields an empty text, not none, so that only a
            // missing row makes the search find nobody.
            if (rows.next()) code = rows.columnIsNull(0) ? std::string() : rows.stringForColumn(0);
        });
        if (!code) search.findsNobody = true;
        // The subtree is the half-open range from low up to but not including high. The statements
        // test it with EXISTS, so a member with several entries below the node is still found
        // once.
        search.low = HVOrganizationDisplayTable::subtreeLow(code.value_or(""));
        search.high = HVOrganizationDisplayTable::subtreeHigh(code.value_or(""));
    }
    return search;
}

// The two searches differ only in the column compared; both texts are fixed here.
#define QUENTA_MEMBER_SEARCH(column)                                                                              \
    "organizationMember WHERE (?1 IS NULL OR org_id = ?1) AND " column " LIKE ?2 ESCAPE '\\' AND (?3 IS NULL OR " \
    "EXISTS(select null from organizationTree where code >= ?3 and code < ?4 and organizationMember.member_id = "  \
    "member_id))"

// A name search reads the grams of the key's first one or two characters (lower case, as the
// grams are made) in name order and keeps the names that contain the key; the hits' member rows
// are read by id. Keyset paging goes on after a hit's (name, member id), so that no window re-reads
// the hits before it.
#define QUENTA_GRAM_CONDITIONS                                                                                       \
    "g.gram = substr(lower(?2), 1, 2) AND (?1 IS NULL OR g.org_id = ?1) AND g.name LIKE ?3 ESCAPE '\\' AND (?4 IS " \
    "NULL OR EXISTS(select null from organizationTree where code >= ?4 and code < ?5 and member_id = g.member_id))"
// The gram statements number their values differently from the plain ones: ?1 organisation, ?2
// key, ?3 pattern, ?4 and ?5 the code range. For the key "Anna" the gram "an" narrows the rows,
// and the pattern then keeps the names that contain the whole key.
#define QUENTA_GRAM_COUNT "select count(*) FROM organizationMember_name_gram g WHERE " QUENTA_GRAM_CONDITIONS
// In SQLite, CROSS JOIN fixes the order of the loops: the grams are walked first and each hit's
// member is looked up by id. With a plain JOIN the planner could start from the member table and
// lose the name order of the grams.
#define QUENTA_GRAM_HITS                                                                                            \
    "SELECT m.* FROM organizationMember_name_gram g CROSS JOIN organizationMember m ON m.member_id = g.member_id " \
    "WHERE " QUENTA_GRAM_CONDITIONS
#define QUENTA_GRAM_HITS_FROM " ORDER BY g.name, g.member_id limit ?6 offset ?7"
// The pair (name, member id) breaks ties between equal names, so no hit is skipped or repeated
// across pages. If the previous member is no longer stored, the comparison is with NULL and the
// page comes back empty.
#define QUENTA_GRAM_HITS_AFTER                                                                                  \
    " AND (g.name, g.member_id) > (select name, member_id from organizationMember where member_id = ?6) ORDER BY " \
    "g.name, g.member_id limit ?7"

uint32_t HVOrganizationDatabase::numberOfMembersForSearchKey(const std::string& key, const Number& orgId,
                                                             const Number& node) const {
    const Search s = searchFor(key, orgId, node);
    if (s.findsNobody) return 0;
    // The gram statement takes the key as well as the pattern; the plain ones below take the
    // pattern alone, which moves their range to ?3 and ?4.
    if (s.byGrams) return static_cast<uint32_t>(queryInteger(QUENTA_GRAM_COUNT, s.orgId, s.key, s.pattern, s.low, s.high));
    const std::string_view sql = s.mobiles ? "select count(*) from " QUENTA_MEMBER_SEARCH("mobile")
                                           : "select count(*) from " QUENTA_MEMBER_SEARCH("name");
    return static_cast<uint32_t>(queryInteger(sql, s.orgId, s.pattern, s.low, s.high));
}

// Asks for a page of one by offset, so every call walks past the rows before it; for a run of
// rows, membersForSearch with the previous hit avoids that.
std::shared_ptr<HVModelOrganizationMember> HVOrganizationDatabase::memberForSearchAtRow(uint32_t row,
                                                                                        const std::string& key,
                                                                                        const Number& orgId,
                                                                                        const Number& node) const {
    const Members members = membersForSearch(row, 1, key, orgId, node);
    return members.empty() ? nullptr : members.front();
}

HVOrganizationDatabase::Members HVOrganizationDatabase::membersForSearch(uint32_t first, uint32_t count,
                                                                         const std::string& key, const Number& orgId,
                                                                         const Number& node,
                                                                         std::optional<int64_t> previousHit) const {
    const Search s = searchFor(key, orgId, node);
    if (s.findsNobody) return {};
    // Going on after a hit does not use `first` at all; the position follows from the previous
    // member alone.
    if (s.byGrams && previousHit) {
        return queryList(HVOrganizationRows::readMember, QUENTA_GRAM_HITS QUENTA_GRAM_HITS_AFTER, s.orgId,
                         s.key, s.pattern, s.low, s.high, *previousHit, static_cast<int64_t>(count));
    }
    if (s.byGrams) {
        return queryList(HVOrganizationRows::readMember, QUENTA_GRAM_HITS QUENTA_GRAM_HITS_FROM, s.orgId,
                         s.key, s.pattern, s.low, s.high, static_cast<int64_t>(count), static_cast<int64_t>(first));
    }
    if (s.mobiles && previousHit) {
        // Stays unset when paging after the hit is not possible, which differs from an empty page:
        // an empty page is the answer, an unset one falls through to the offset statement.
        std::optional<Members> after;
        queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet previous = db.executeQuery(
                    "select name is not null and mobile is not null from organizationMember where member_id = ?", *previousHit);
            // A row comparison with a NULL name or mobile would match nothing and end the list too
            // early, so such a hit, or one no longer stored, leaves the page to the offset.
            if (!previous.next() || !previous.boolForColumn(0)) return;
            previous.close();
            after = readAll(db.executeQuery(kMobileSearchPageAfter, s.orgId, s.pattern, s.low, s.high, *previousHit,
                                            static_cast<int64_t>(count)),
                            HVOrganizationRows::readMember);
        });
        if (after) return *after;
    }
    // Reached by mobile searches without a usable previous hit and by the empty key, which pages
    // by offset even when given one. `first` must therefore be right even if the caller passes a
    // previous hit.
    const std::string_view sql =
            s.mobiles ? "SELECT * FROM " QUENTA_MEMBER_SEARCH("mobile") " ORDER BY name, mobile, id limit ?5 offset ?6"
                      : "SELECT * FROM " QUENTA_MEMBER_SEARCH("name") " ORDER BY name ASC limit ?5 offset ?6";
    // The limit is bound before the offset: rows 50 to 74 need count 25 as ?5 and first 50 as ?6.
    return queryList(HVOrganizationRows::readMember, sql, s.orgId, s.pattern, s.low, s.high, static_cast<int64_t>(count),
                     static_cast<int64_t>(first));
}

uint32_t HVOrganizationDatabase::numberOfMembers() const {
    return static_cast<uint32_t>(queryInteger("select count(*) from organizationMember"));
}
#undef QUENTA_MEMBER_SEARCH
#undef QUENTA_GRAM_CONDITIONS
#undef QUENTA_GRAM_COUNT
#undef QUENTA_GRAM_HITS
#undef QUENTA_GRAM_HITS_FROM
#undef QUENTA_GRAM_HITS_AFTER

std::shared_ptr<HVModelOrgAdmin> HVOrganizationDatabase::getOrgAdminByLoginName(const std::string& loginName) const {
    return queryFirst(HVOrganizationRows::readAdmin, "SELECT ALL * FROM organizationAdmin where login_name=?", loginName);
}

std::shared_ptr<HVModelOrganizaion> HVOrganizationDatabase::getOrganizaionByID(const Number& orgId) const {
    return queryFirst(HVOrganizationRows::readOrganization, "SELECT ALL * FROM organization where org_id = ?", orgId);
}

// Runs on the caller's connection, so the row and its completion belong to one read, and
// firstResolved can use it as a resolver.
std::shared_ptr<HVModelOrganizationStruct> HVOrganizationDatabase::structIn(SQLiteDatabase& db, const Number& structId) const {
    auto node = rowIn(db, structId);
    if (node) complete(db, *node, memberCounts_.get());
    return node;
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationDatabase::getOrganizationStructByID(const Number& structId) const {
    std::shared_ptr<HVModelOrganizationStruct> node;
    queryInDatabase([&](SQLiteDatabase& db) { node = structIn(db, structId); });
    return node;
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationDatabase::getOrganizationStructRowByID(const Number& structId) const {
    std::shared_ptr<HVModelOrganizationStruct> node;
    queryInDatabase([&](SQLiteDatabase& db) { node = rowIn(db, structId); });
    return node;
}

std::shared_ptr<HVModelOrganizationMember> HVOrganizationDatabase::getOrganizationMemberByID(const Number& memberId) const {
    return queryFirst(HVOrganizationRows::readMember, "select ALL * from organizationMember where member_id = ?", memberId);
}

// Collects the ids from the first column of the query and answers the first that resolve turns
// into an object. With ids 7 and 9, where 7 has no row, the answer is that of 9; the order of the
// query therefore decides which one wins.
template <class Resolve, class... Values>
auto HVOrganizationDatabase::firstResolved(Resolve resolve, std::string_view sql, const Values&... values) const {
    // Takes the type that resolve returns and stays null when the query has no rows or none of its
    // ids resolves.
    decltype(resolve(std::declval<SQLiteDatabase&>(), Number())) found;
    queryInDatabase([&](SQLiteDatabase& db) {
        std::vector<Number> ids;
        {
            // The inner scope ends this result set before resolve runs statements of its own on
            // the same connection.
            SQLiteResultSet rows = db.executeQuery(sql, values...);
            while (rows.next()) ids.push_back(rows.longForColumn(0));
        }
        for (const Number& id : ids) {
            if ((found = resolve(db, id))) return;
        }
    });
    return found;
}

std::shared_ptr<HVModelOrganizationMember> HVOrganizationDatabase::getOrganizationMemberByMobile(const std::string& mobile) const {
    return firstResolved(memberIn, kEntriesOfMobile, mobile);
}

// Uses structIn, so the branch comes back with its member count; where only the path is needed,
// getParentPath spares that count.
std::shared_ptr<HVModelOrganizationStruct> HVOrganizationDatabase::getParentStruct(const Number& memberId) const {
    return firstResolved([this](SQLiteDatabase& db, const Number& id) { return structIn(db, id); },
                         "select parent_id from organizationTree where member_id = ? ", memberId);
}

Text HVOrganizationDatabase::getParentPath(const Number& memberId) const {
    // The entries in the order getParentStruct tries them (the member index's), the first with a
    // stored parent.
    Text path;
    queryInDatabase([&](SQLiteDatabase& db) {
        // The join drops entries whose parent has no row, so `limit 1` takes the first entry with
        // a stored parent. If that parent's path is NULL the answer is none, and no further entry
        // is tried.
        SQLiteResultSet rows = db.executeQuery(
                "select parent.path from organizationTree entry join organizationTree parent on parent.struct_id = "
                "entry.parent_id where entry.member_id = ? order by entry.level, entry.rowid limit 1",
                memberId);
        if (rows.next() && !rows.columnIsNull(0)) path = rows.stringForColumn(0);
    });
    return path;
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationDatabase::getHomeBranch() const {
    // Calling an empty std::function would throw, so a database built without a mobile source
    // searches with an empty text instead.
    const std::string mobile = loginMobile_ ? loginMobile_() : std::string();
    return firstResolved(rowIn, kParentsOfMobile, mobile);
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationDatabase::getHomeBranch(const Number& orgId) const {
    const std::string mobile = loginMobile_ ? loginMobile_() : std::string();
    return firstResolved(rowIn, kParentsOfMobileInOrganization, mobile, orgId);
}

std::vector<std::shared_ptr<HVModelOrganizaion>> HVOrganizationDatabase::getAllOrg() const {
    return queryList(HVOrganizationRows::readOrganization, "SELECT * FROM organization");
}

HVOrganizationDatabase::Structs HVOrganizationDatabase::getOrganizationStructListByMemberID(const Number& memberId) const {
    return queryList(HVOrganizationRows::readStruct, "select * from organizationTree where member_id = ?", memberId);
}

HVOrganizationDatabase::Structs HVOrganizationDatabase::childsWithType(int32_t type, uint32_t index, const Number& node,
                                                                       uint32_t maxCount,
                                                                       std::optional<int64_t> previousChild) const {
    Structs children;
    queryInDatabase([&](SQLiteDatabase& db) {
        const int64_t parent = nodeOf(node).value_or(0);
        // The two statements order their last values differently: the keyset page binds the
        // previous child and then the limit, the offset page binds the limit and then the index.
        // With a previous child the index has no effect, and one that is no longer stored gives an
        // empty page.
        children = readAll(previousChild ? db.executeQuery(kChildrenPageAfter, parent, type, *previousChild, maxCount)
                                         : db.executeQuery(kChildrenPage, parent, type, maxCount, index),
                           HVOrganizationRows::readStruct);
        // The members of the page's entries in one statement, not one per entry.
        std::string ids;
        for (const auto& child : children) {
            // Builds the inside of a JSON array: entries for members 3 and 8 give "3,8", bound as
            // "[3,8]". One bound value thus serves any number of ids without changing the
            // statement.
            if (child->type == kMemberEntry && child->orgMemberID) ids += (ids.empty() ? "" : ",") + std::to_string(*child->orgMemberID);
        }
        // A page of branches, or one without member ids, ends here and spares the second
        // statement.
        if (ids.empty()) return;
        std::unordered_map<int64_t, std::shared_ptr<HVModelOrganizationMember>> members;
        for (auto& member : readAll(db.executeQuery(kMembersOfIds, "[" + ids + "]"), HVOrganizationRows::readMember)) {
            if (member->memberID()) members.emplace(*member->memberID(), std::move(member));
        }
        for (const auto& child : children) {
            if (child->type != kMemberEntry || !child->orgMemberID) continue;
            // Rows come back in no promised order, so they are matched by id, which leaves the
            // order of the children alone. Two entries of the same member share one object, and an
            // entry whose member has no row keeps none.
            if (const auto found = members.find(*child->orgMemberID); found != members.end()) child->orgMember = found->second;
        }
    });
    return children;
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationDatabase::childWithType(int32_t type, uint32_t index,
                                                                                 const Number& node) const {
    const Structs children = childsWithType(type, index, node, 1);
    return children.empty() ? nullptr : children.front();
}

// Uses the same parent and type as childsWithType, so the result is the number of positions its
// index can run through.
uint32_t HVOrganizationDatabase::numberOfChildrenWithType(int32_t type, const Number& node) const {
    return static_cast<uint32_t>(queryInteger(kChildrenCount,
                                              nodeOf(node).value_or(0), type));
}

HVOrganizationDatabase::Members HVOrganizationDatabase::getAllKeepedMembers() const {
    return queryList(HVOrganizationRows::readMember, "SELECT ALL * FROM organizationMember_keep");
}

// Kept members are looked up by mobile, not by member id, the same column by which keep removes
// them.
bool HVOrganizationDatabase::isMemberKeeped(const std::string& mobile) const {
    bool kept = false;
    queryInDatabase([&](SQLiteDatabase& db) {
        kept = db.executeQuery("select member_id from organizationMember_keep where mobile = ? ", mobile).next();
    });
    return kept;
}

bool HVOrganizationDatabase::keep(const std::shared_ptr<HVModelOrganizationMember>& member, bool add) const {
    // No member or no queue answers false before a transaction is opened.
    if (!member || !dbQueue()) return false;
    const bool rolledBack = dbQueue()->inTransaction([&](SQLiteDatabase& db, bool& rollback) {
        const bool done = add ? HVOrganizationRows::writeMember(db, HVOrganizationRows::kInsertKeptMember, *member)
                              : db.executeUpdate("DELETE FROM organizationMember_keep WHERE mobile = ?", member->mobile());
        // A refused statement, such as inserting a member already kept, only sets the flag; the
        // transaction reports it as rolled back, and keep answers the opposite of that report.
        if (!done) rollback = true;
    });
    return !rolledBack;
}

}  // namespace quenta

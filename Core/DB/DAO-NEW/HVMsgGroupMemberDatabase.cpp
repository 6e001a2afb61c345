/*
 * Reads and writes the member rows of message groups, where leaving a group is a change of status
 * and only the removal of a whole group deletes rows. Queries that return members turn each row
 * into a record through getMsgGroupMemberWithResultSet. For writes, addMember looks the row up and
 * then updates or inserts it, while insertMembers skips the lookup and relies on its caller, who
 * can ask storedLoginNames within the same write. Both insert through insertMemberRows, which
 * splits a list into statements of fixed sizes. The outcome leaves the write callback as a flag,
 * and a failure is thrown only after the write has returned.
 */
#include "Core/DB/DAO-NEW/HVMsgGroupMemberDatabase.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kGroupMemberException = "HVMsgGroupMemberDatabase exception";

// Status is not tested, so the row of a removed member is found too; addMember depends on this to
// update that row instead of adding a second one.
constexpr std::string_view kMemberOfGroup = "select * from message_group_member where group_id=? and loginname=?";
// The last two placeholders select the row and are not changed. The order of the others differs
// from the insert's: here email comes before telephone, there after it.
constexpr std::string_view kUpdateMember =
        "update message_group_member set name = ?,header_res_id=?, status=?,sign=?,reg_type=?,invited_url=?,"
        "forbid_sms_down=?,title=?,sequence=?,company=?,position=?,fax=?,email=?,telephone=?,address=?,role_code=? "
        "where group_id = ? and loginname = ?";
constexpr std::string_view kInsertMembers =
        "insert into message_group_member (group_id ,address,name,sign,header_res_id,reg_type,status,invited_url,"
        "forbid_sms_down,title,sequence,loginname,company,position,fax,telephone,email,role_code) values ";
// One placeholder for each of the 18 columns above. A new column needs a change here, in the
// column list and in insertValues together.
constexpr std::string_view kMemberRowPlaceholders = "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Rows per insert statement: powers of two up to this, so that a connection caches few of them.
constexpr size_t kMaxRowsPerInsert = 64;

std::string describeMember(const HVModelMessageGroupMember& member) {
    return "HVModelMessageGroupMember{groupID=" + HVRowValues::describe(member.groupID()) +
           ", loginName=" + HVRowValues::describe(member.loginName()) + "}";
}

// An update that matches no row is still a successful statement, so true does not prove that a row
// was changed.
bool updateMemberRow(SQLiteDatabase& db, const HVModelMessageGroupMember& m) {
    return db.executeUpdate(kUpdateMember, m.name(), m.headerResID(), m.status(), m.sign(), m.regType(), m.invitedUrl(),
                            m.forbidSmsDown(), m.title(), m.sequence(), m.company(), m.position(), m.fax(), m.email(),
                            m.telephone(), m.address(), m.roleCode(), m.groupID(), m.loginName());
}

// The values of a member's row, in the order of the insert's columns.
auto insertValues(const HVModelMessageGroupMember& m) {
    // make_tuple copies the values, so the tuples do not depend on the member objects afterwards.
    // The order must follow kInsertMembers, since the values are matched to columns by position
    // alone.
    return std::make_tuple(m.groupID(), m.address(), m.name(), m.sign(), m.headerResID(), m.regType(), m.status(),
                           m.invitedUrl(), m.forbidSmsDown(), m.title(), m.sequence(), m.loginName(), m.company(),
                           m.position(), m.fax(), m.telephone(), m.email(), m.roleCode());
}

// The insert of that many rows (a power of two up to kMaxRowsPerInsert).
const std::string& insertOfRows(size_t rows) {
    // Built once, on the first call, and then shared; initialization of a local static is
    // thread-safe.
    static const auto statements = [] {
        std::vector<std::string> all;
        // Gives seven statements, for 1, 2, 4, 8, 16, 32 and 64 rows. The longest has 64 * 18 =
        // 1152 placeholders.
        for (size_t count = 1; count <= kMaxRowsPerInsert; count *= 2) {
            std::string sql(kInsertMembers);
            for (size_t row = 0; row < count; ++row) (sql += row ? "," : "") += kMemberRowPlaceholders;
            all.push_back(std::move(sql));
        }
        return all;
    }();
    // For a power of two the number of trailing zero bits is its exponent, which is also its place
    // in the list: 8 rows give index 3. Another count would pick a statement of the wrong size,
    // for example 6 rows the one for 2.
    return statements[static_cast<size_t>(std::countr_zero(rows))];
}

// Inserts the members' rows, a statement for as many rows as it can take: one statement per row
// would cost most of the time in its own overhead. Answers the first member of a failed statement.
const HVModelMessageGroupMember* insertMemberRows(SQLiteDatabase& db,
                                                  const std::vector<const HVModelMessageGroupMember*>& members) {
    for (size_t first = 0; first < members.size();) {
        // Takes the largest power of two that fits both the remaining members and the limit. 100
        // members go in as 64, then 32 of the remaining 36, then 4. At least one member remains
        // here, so `rows` is never 0 and the loop advances.
        const size_t rows = std::bit_floor(std::min(members.size() - first, kMaxRowsPerInsert));
        std::vector<decltype(insertValues(*members[first]))> values;
        values.reserve(rows);
        for (size_t row = first; row < first + rows; ++row) values.push_back(insertValues(*members[row]));
        // Names the first member of the failed batch, which need not be the one whose row was
        // refused. Later batches are not tried.
        if (!db.executeUpdateOfRows(insertOfRows(rows), values)) return members[first];
        first += rows;
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<HVModelMessageGroupMember> HVMsgGroupMemberDatabase::getMsgGroupMemberWithResultSet(
        const SQLiteResultSet& row) {
    // Values are fetched by column name, so the queries can use `select *` whatever the order of
    // the table's columns.
    auto member = std::make_shared<HVModelMessageGroupMember>();
    member->setGroupID(HVRowValues::number(row, "group_id"));
    member->setAddress(HVRowValues::text(row, "address"));
    member->setName(HVRowValues::text(row, "name"));
    member->setSign(HVRowValues::text(row, "sign"));
    member->setHeaderResID(HVRowValues::text(row, "header_res_id"));
    member->setRegType(HVRowValues::number(row, "reg_type"));
    member->setStatus(HVRowValues::number(row, "status"));
    member->setInvitedUrl(HVRowValues::text(row, "invited_url"));
    member->setForbidSmsDown(HVRowValues::number(row, "forbid_sms_down"));
    member->setTitle(HVRowValues::text(row, "title"));
    member->setSequence(HVRowValues::number(row, "sequence"));
    member->setCompany(HVRowValues::text(row, "company"));
    member->setPosition(HVRowValues::text(row, "position"));
    member->setFax(HVRowValues::text(row, "fax"));
    member->setEmail(HVRowValues::text(row, "email"));
    member->setLoginName(HVRowValues::text(row, "loginname"));
    member->setTelephone(HVRowValues::text(row, "telephone"));
    member->setRoleCode(HVRowValues::text(row, "role_code"));
    return member;
}

int64_t HVMsgGroupMemberDatabase::getMemberCount(const Number& groupId) const {
    if (!groupId) return 0;
    // The NULL test is needed because in SQL `NULL != 1` is not true, so members without a status
    // would drop out of the count.
    return queryInteger(
            "select count(*) from message_group_member where group_id = ? and (status is null or status!=1)", *groupId);
}

HVMsgGroupMemberDatabase::Members HVMsgGroupMemberDatabase::getMembersByGroupIDIncludeDelete(
        const Number& groupId) const {
    return queryList(getMsgGroupMemberWithResultSet, "select * from message_group_member where group_id=?", groupId);
}

HVMsgGroupMemberDatabase::Members HVMsgGroupMemberDatabase::getMembersByGroupID(const Number& groupId) const {
    if (!groupId) return {};
    // A NULL status is a present member here as in the count.
    return queryList(getMsgGroupMemberWithResultSet,
                     "select * from message_group_member where group_id=? and (status is null or status!=1)",
                     *groupId);
}

// A removed member also counts as existing, because its row stays in the table.
bool HVMsgGroupMemberDatabase::memberIsExist(const HVModelMessageGroupMember& member) const {
    bool exists = false;
    queryInDatabase([&](SQLiteDatabase& db) {
        exists = db.executeQuery(kMemberOfGroup, member.groupID(), member.loginName()).next();
    });
    return exists;
}

std::shared_ptr<HVModelMessageGroupMember> HVMsgGroupMemberDatabase::getMemberByMobile(const Text& loginName,
                                                                                     const Number& groupId) const {
    if (!loginName) return nullptr;
    std::shared_ptr<HVModelMessageGroupMember> member;
    queryInDatabase([&](SQLiteDatabase& db) {
        // Either lookup can answer a removed member, so a caller that needs a present one must
        // check the status. Without a group id no order is requested, and the row is whichever
        // SQLite delivers first.
        member = groupId ? readFirst(db.executeQuery(kMemberOfGroup, *groupId, *loginName),
                                     getMsgGroupMemberWithResultSet)
                         : readFirst(db.executeQuery("select * from message_group_member where loginname=?", *loginName),
                                     getMsgGroupMemberWithResultSet);
    });
    return member;
}

HVMsgGroupMemberDatabase::StoredLoginNames HVMsgGroupMemberDatabase::storedLoginNames(
        const std::vector<int64_t>& groupIds) const {
    StoredLoginNames stored;
    queryInDatabase([&](SQLiteDatabase& db) {
        // json_each unfolds one bound JSON array into rows, so the statement text stays the same
        // for any number of groups. NULL login names are left out, as the sets hold plain strings.
        // A group with no such row gets no entry in the map.
        SQLiteResultSet rows = db.executeQuery(
                "select group_id, loginname from message_group_member where group_id in "
                "(select value from json_each(?)) and loginname is not null",
                HVRowValues::jsonArray(groupIds));
        while (rows.next()) stored[rows.longForColumn(0)].insert(rows.stringForColumn(1));
    });
    return stored;
}

std::unordered_map<int64_t, std::shared_ptr<HVModelMessageGroupMember>> HVMsgGroupMemberDatabase::getMembersByMobile(
        const std::string& loginName, const std::vector<int64_t>& groupIds) const {
    std::unordered_map<int64_t, std::shared_ptr<HVModelMessageGroupMember>> members;
    queryInDatabase([&](SQLiteDatabase& db) {
        // By row id, so that the first row of a group is the one its lookup alone finds.
        SQLiteResultSet rows = db.executeQuery(
                "select * from message_group_member where loginname=? and group_id in (select value from json_each(?)) "
                "order by id",
                loginName, HVRowValues::jsonArray(groupIds));
        while (rows.next()) {
            auto member = getMsgGroupMemberWithResultSet(rows);
            // The group id is present because the `in` condition lets no NULL through. try_emplace
            // keeps an existing entry, so later rows of the same group are ignored.
            members.try_emplace(*member->groupID(), std::move(member));
        }
    });
    return members;
}

void HVMsgGroupMemberDatabase::addMember(const HVModelMessageGroupMember& member) const {
    if (!member.groupID()) return;
    const bool written = updateDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet stored = db.executeQuery(kMemberOfGroup, member.groupID(), member.loginName());
        const bool exists = stored.next();
        // next() also answers false when the query failed; without this check a failed lookup
        // would lead to an insert and perhaps a second row.
        if (!exists && db.hadError()) return false;
        // Ends the read before the same connection writes to the table.
        stored.close();
        // insertMemberRows answers the failed member, or null on success, hence the negation.
        return exists ? updateMemberRow(db, member) : !insertMemberRows(db, {&member});
    });
    if (!written) throw NamedException(kGroupMemberException, "addMember: " + describeMember(member) + ":");
}

// The whole list goes through one updateDatabase call, and no row is looked up first: a member
// that is already stored would be inserted again, not updated.
void HVMsgGroupMemberDatabase::insertMembers(const std::vector<const HVModelMessageGroupMember*>& members) const {
    if (members.empty()) return;
    const HVModelMessageGroupMember* failed = members.front();  // also without a store
    const bool written = updateDatabase([&](SQLiteDatabase& db) {
        failed = insertMemberRows(db, members);
        return !failed;
    });
    if (!written) throw NamedException(kGroupMemberException, "addMember: " + describeMember(*failed) + ":");
}

// Unlike addMember this never inserts; a member without a row is silently left unstored.
void HVMsgGroupMemberDatabase::updateMember(const HVModelMessageGroupMember& member) const {
    if (!member.groupID()) return;
    const bool written = updateDatabase([&](SQLiteDatabase& db) { return updateMemberRow(db, member); });
    if (!written) throw NamedException(kGroupMemberException, "updateMember: " + describeMember(member) + ":");
}

// The row and its other fields stay, so getMembersByGroupIDIncludeDelete still lists the member,
// and a later addMember with another status makes it present again.
void HVMsgGroupMemberDatabase::removeMemberByMobile(const Number& groupId, const Text& loginName) const {
    if (!groupId || !loginName || loginName->empty()) return;
    if (!executeUpdate("update message_group_member set status=1 where group_id = ? and loginname=? ", *groupId,
                       *loginName)) {
        throw NamedException(kGroupMemberException,
                             "removeMemberByMobile: " + *loginName + ", groupId:" + HVRowValues::describe(groupId));
    }
}

// Rows marked as removed go as well, so afterwards storedLoginNames has no entry for this group.
void HVMsgGroupMemberDatabase::removeMemberByGroupID(const Number& groupId) const {
    if (!groupId) return;
    if (!executeUpdate("delete from message_group_member where group_id=?", *groupId)) {
        throw NamedException(kGroupMemberException, "removeMemberByGroupID: " + HVRowValues::describe(groupId));
    }
}

}  // namespace quenta

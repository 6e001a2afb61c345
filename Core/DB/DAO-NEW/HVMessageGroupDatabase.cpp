/*
 * Stores conversation groups in `message_group` and turns their rows back into
 * `HVModelMessageGroup` records. Both forms of `addMessageGroup` go through `writeGroup` and
 * differ only in how they learn whether the row exists, which decides between update and insert.
 * The table itself does not forbid two rows with one `conver_group_id`, so that decision is what
 * keeps a group to a single row. Failed writes surface as exceptions, while lookups without an id
 * answer with nothing.
 */
#include "Core/DB/DAO-NEW/HVMessageGroupDatabase.h"

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kMessageGroupException = "HVMessagGroupDatabase exception";

// The group id is the last placeholder here but the third in the insert below, so the argument
// lists of the two row functions are not interchangeable. Neither statement writes `newest_msg`.
constexpr std::string_view kUpdateGroup =
        "update message_group set type=?,unreaded=?,group_dialog_id=?,group_type=?,group_name=?,group_resource_id=?,"
        "group_remark_name=?, group_create_time=?,group_create_user_id=?,group_create_login_name=?,"
        "group_create_name=?,update_time=?,vip_flag=?,vip_capatity=?,account_type=?,pay_account=?,mode=?,"
        "maintain_type=?,privacy_flag=?,group_sign=? where conver_group_id = ?";
constexpr std::string_view kInsertGroup =
        "insert into  message_group(type ,unreaded,conver_group_id,group_dialog_id,group_type,group_name,"
        "group_resource_id ,group_remark_name, group_create_time,group_create_user_id,group_create_login_name,"
        "group_create_name,update_time,vip_flag,vip_capatity,account_type,pay_account,mode,maintain_type,"
        "privacy_flag,group_sign) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

std::string describeGroup(const HVModelMessageGroup& group) {
    return "HVModelMessageGroup{msgGroupID=" + HVRowValues::describe(group.msgGroupID) + "}";
}

// The update of every stored field of the group's row.
bool updateGroupRow(SQLiteDatabase& db, const HVModelMessageGroup& g, const Text& name) {
    return db.executeUpdate(kUpdateGroup, g.type, g.unReadedCount, g.converDialogID, g.converType, name,
                            g.converGroupHeaderResourceID, g.converGroupRemarkName, g.converGroupCreateTime,
                            g.converGroupCreatorUserID, g.converGroupCreatorLoginName, g.converGroupCreatorName,
                            g.updateTime, g.converGroupVipFlag, g.converGroupVipCapacity, g.accountType, g.payAccount,
                            g.mode, g.maintainType, g.privacyFlag, g.sign, g.msgGroupID);
}

bool insertGroupRow(SQLiteDatabase& db, const HVModelMessageGroup& g, const Text& name) {
    return db.executeUpdate(kInsertGroup, g.type, g.unReadedCount, g.msgGroupID, g.converDialogID, g.converType, name,
                            g.converGroupHeaderResourceID, g.converGroupRemarkName, g.converGroupCreateTime,
                            g.converGroupCreatorUserID, g.converGroupCreatorLoginName, g.converGroupCreatorName,
                            g.updateTime, g.converGroupVipFlag, g.converGroupVipCapacity, g.accountType, g.payAccount,
                            g.mode, g.maintainType, g.privacyFlag, g.sign);
}
}  // namespace

// Mirrors the columns that the two write statements fill, so a new stored field needs a line here
// as well as in both statements and both argument lists. The local `id` of the row is not carried
// over: groups are identified by `conver_group_id`.
std::shared_ptr<HVModelMessageGroup> HVMessageGroupDatabase::getMsgGroupWithResultSet(const SQLiteResultSet& row) {
    auto group = std::make_shared<HVModelMessageGroup>();
    group->msgGroupID = HVRowValues::number(row, "conver_group_id");
    group->type = HVRowValues::number(row, "type");
    group->unReadedCount = HVRowValues::number(row, "unreaded");
    group->converDialogID = HVRowValues::text(row, "group_dialog_id");
    group->converType = HVRowValues::number(row, "group_type");
    group->setConverGroupName(HVRowValues::text(row, "group_name"));
    group->converGroupHeaderResourceID = HVRowValues::text(row, "group_resource_id");
    group->converGroupRemarkName = HVRowValues::text(row, "group_remark_name");
    group->converGroupCreateTime = HVRowValues::number(row, "group_create_time");
    group->converGroupCreatorUserID = HVRowValues::number(row, "group_create_user_id");
    group->converGroupCreatorLoginName = HVRowValues::text(row, "group_create_login_name");
    group->converGroupCreatorName = HVRowValues::text(row, "group_create_name");
    group->updateTime = HVRowValues::number(row, "update_time");
    group->converGroupVipFlag = HVRowValues::number(row, "vip_flag");
    group->converGroupVipCapacity = HVRowValues::number(row, "vip_capatity");
    group->accountType = HVRowValues::number(row, "account_type");
    group->payAccount = HVRowValues::text(row, "pay_account");
    group->mode = HVRowValues::number(row, "mode");
    group->maintainType = HVRowValues::number(row, "maintain_type");
    group->privacyFlag = HVRowValues::number(row, "privacy_flag");
    group->sign = HVRowValues::text(row, "group_sign");
    return group;
}

HVMessageGroupDatabase::Groups HVMessageGroupDatabase::loadRawMessageGroupList() const {
    return queryList(getMsgGroupWithResultSet, "select * from message_group");
}

std::shared_ptr<HVModelMessageGroup> HVMessageGroupDatabase::findMsgGroupWithMsgGroupID(const Number& groupId) const {
    if (!groupId) return nullptr;
    return queryFirst(getMsgGroupWithResultSet, "select * from message_group where conver_group_id=?", *groupId);
}

bool HVMessageGroupDatabase::containsMsgGroup(const Number& groupId) const {
    // The `&&` stops at an absent id, so `*groupId` is read only when there is one. `exists`
    // yields 1 or 0, never a missing row.
    return groupId && queryInteger("select exists(select 1 from message_group where conver_group_id=?)", *groupId) != 0;
}

std::shared_ptr<HVModelMessageGroup> HVMessageGroupDatabase::findMsgGroupWithConverDialogID(const Text& dialogId) const {
    if (!dialogId) return nullptr;
    return queryFirst(getMsgGroupWithResultSet, "select * from message_group where group_dialog_id=?", *dialogId);
}

std::unordered_set<int64_t> HVMessageGroupDatabase::storedGroupIDs(const std::vector<int64_t>& groupIds) const {
    std::unordered_set<int64_t> stored;
    queryInDatabase([&](SQLiteDatabase& db) {
        // The ids travel as one JSON array that `json_each` unfolds into rows, so the statement
        // text and its single placeholder stay the same for any number of ids and SQLite's limit
        // on bound variables does not matter. Asked for 7, 9 and 9 with only 9 stored, the result
        // is the set holding 9.
        SQLiteResultSet rows = db.executeQuery(
                "select conver_group_id from message_group where conver_group_id in (select value from json_each(?))",
                HVRowValues::jsonArray(groupIds));
        while (rows.next()) stored.insert(rows.longForColumn(0));
    });
    return stored;
}

void HVMessageGroupDatabase::addMessageGroup(HVModelMessageGroup& group) const {
    // The callback has three answers: true leads to an update, false to an insert, and none means
    // the lookup itself failed. Without the third, a read error would look like a missing row and
    // lead to an insert.
    writeGroup(group, [&](SQLiteDatabase& db) -> std::optional<bool> {
        SQLiteResultSet stored = db.executeQuery("select id from message_group where conver_group_id=? limit 1",
                                                 group.msgGroupID);
        const bool exists = stored.next();
        if (!exists && db.hadError()) return std::nullopt;
        return exists;
    });
}

void HVMessageGroupDatabase::addMessageGroup(HVModelMessageGroup& group, bool stored) const {
    // The flag is taken on trust and not checked against the table. False for a group that is
    // stored would add a second row with its id, and true for one that is not would update
    // nothing, so the caller must know the state within its own write, for instance from
    // `storedGroupIDs`.
    writeGroup(group, [stored](SQLiteDatabase&) -> std::optional<bool> { return stored; });
}

void HVMessageGroupDatabase::writeGroup(HVModelMessageGroup& group, const IsStored& isStored) const {
    // An absent creation time counts as 0 and so falls to the current time, as a negative one
    // does. With a creation time of 500, `updateTime` becomes 500. The record is changed before
    // the write and keeps the new value even if that write fails.
    const int64_t createTime = group.converGroupCreateTime.value_or(0);
    group.updateTime = createTime > 0 ? createTime : CoreUtils::getLongFormatWithNowDate();
    // The name as the record gives it: an empty one is made from the stored members' names.
    const Text name = group.converGroupName();
    // The check and the write it selects share one callback, and a failed check ends it with
    // false, which becomes the exception below.
    const bool written = updateDatabase([&](SQLiteDatabase& db) {
        const std::optional<bool> stored = isStored(db);
        if (!stored) return false;
        return *stored ? updateGroupRow(db, group, name) : insertGroupRow(db, group, name);
    });
    if (!written) throw NamedException(kMessageGroupException, "addMessageGroup:" + describeGroup(group));
}

void HVMessageGroupDatabase::updateMsgGroup(HVModelMessageGroup& group) const {
    // Fetched before the write callback is entered, as in `writeGroup`, since making up an empty
    // name involves the stored members. A name made up this way is then stored in the row. Unlike
    // `writeGroup`, nothing here touches `updateTime` or looks for the row first.
    const Text name = group.converGroupName();
    const bool written = updateDatabase([&](SQLiteDatabase& db) { return updateGroupRow(db, group, name); });
    if (!written) throw NamedException(kMessageGroupException, "updateMsgGroup:" + describeGroup(group));
}

void HVMessageGroupDatabase::deleteMessageGroupWithID(const Number& groupId) const {
    // The `&&` chain stops at the first delete that fails, and the false result makes the unit
    // undo the earlier ones. All three tables are matched by the same group id, under the column
    // name `conver_group_id` in `message_group`. Since the schema has no foreign keys, nothing
    // cascades: rows of the group in other tables, such as `media` or `activity`, stay as they
    // are.
    const bool written = HVStoreWrite::unit(dbQueue(), [&](SQLiteDatabase& db) {
        return db.executeUpdate("delete from message where group_id=?", groupId) &&
               db.executeUpdate("delete from message_group where conver_group_id=?", groupId) &&
               db.executeUpdate("delete from message_group_member where group_id=?", groupId);
    });
    if (!written) throw NamedException(kMessageGroupException, "deleteMessageGroupWithID:" + HVRowValues::describe(groupId));
}

}  // namespace quenta

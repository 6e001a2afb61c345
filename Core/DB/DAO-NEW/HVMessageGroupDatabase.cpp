#include "Core/DB/DAO-NEW/HVMessageGroupDatabase.h"

#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kException = "HVMessagGroupDatabase exception";

constexpr std::string_view kUpdate =
        "update message_group set type=?,unreaded=?,group_dialog_id=?,group_type=?,group_name=?,group_resource_id=?,"
        "group_remark_name=?, group_create_time=?,group_create_user_id=?,group_create_login_name=?,"
        "group_create_name=?,update_time=?,vip_flag=?,vip_capatity=?,account_type=?,pay_account=?,mode=?,"
        "maintain_type=?,privacy_flag=?,group_sign=? where conver_group_id = ?";
constexpr std::string_view kInsert =
        "insert into  message_group(type ,unreaded,conver_group_id,group_dialog_id,group_type,group_name,"
        "group_resource_id ,group_remark_name, group_create_time,group_create_user_id,group_create_login_name,"
        "group_create_name,update_time,vip_flag,vip_capatity,account_type,pay_account,mode,maintain_type,"
        "privacy_flag,group_sign) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

std::string describeGroup(const HVModelMessageGroup& group) {
    return "HVModelMessageGroup{msgGroupID=" + HVRecordDatabase::describe(group.msgGroupID) + "}";
}

// The update of every stored field of the group's row.
bool updateRow(SQLiteDatabase& db, const HVModelMessageGroup& g, const Text& name) {
    return db.executeUpdate(kUpdate, g.type, g.unReadedCount, g.converDialogID, g.converType, name,
                            g.converGroupHeaderResourceID, g.converGroupRemarkName, g.converGroupCreateTime,
                            g.converGroupCreatorUserID, g.converGroupCreatorLoginName, g.converGroupCreatorName,
                            g.updateTime, g.converGroupVipFlag, g.converGroupVipCapacity, g.accountType, g.payAccount,
                            g.mode, g.maintainType, g.privacyFlag, g.sign, g.msgGroupID);
}

bool insertRow(SQLiteDatabase& db, const HVModelMessageGroup& g, const Text& name) {
    return db.executeUpdate(kInsert, g.type, g.unReadedCount, g.msgGroupID, g.converDialogID, g.converType, name,
                            g.converGroupHeaderResourceID, g.converGroupRemarkName, g.converGroupCreateTime,
                            g.converGroupCreatorUserID, g.converGroupCreatorLoginName, g.converGroupCreatorName,
                            g.updateTime, g.converGroupVipFlag, g.converGroupVipCapacity, g.accountType, g.payAccount,
                            g.mode, g.maintainType, g.privacyFlag, g.sign);
}
}  // namespace

std::shared_ptr<HVModelMessageGroup> HVMessageGroupDatabase::getMsgGroupWithResultSet(const SQLiteResultSet& row) {
    auto group = std::make_shared<HVModelMessageGroup>();
    group->msgGroupID = numberColumn(row, "conver_group_id");
    group->type = numberColumn(row, "type");
    group->unReadedCount = numberColumn(row, "unreaded");
    group->converDialogID = textColumn(row, "group_dialog_id");
    group->converType = numberColumn(row, "group_type");
    group->setConverGroupName(textColumn(row, "group_name"));
    group->converGroupHeaderResourceID = textColumn(row, "group_resource_id");
    group->converGroupRemarkName = textColumn(row, "group_remark_name");
    group->converGroupCreateTime = numberColumn(row, "group_create_time");
    group->converGroupCreatorUserID = numberColumn(row, "group_create_user_id");
    group->converGroupCreatorLoginName = textColumn(row, "group_create_login_name");
    group->converGroupCreatorName = textColumn(row, "group_create_name");
    group->updateTime = numberColumn(row, "update_time");
    group->converGroupVipFlag = numberColumn(row, "vip_flag");
    group->converGroupVipCapacity = numberColumn(row, "vip_capatity");
    group->accountType = numberColumn(row, "account_type");
    group->payAccount = textColumn(row, "pay_account");
    group->mode = numberColumn(row, "mode");
    group->maintainType = numberColumn(row, "maintain_type");
    group->privacyFlag = numberColumn(row, "privacy_flag");
    group->sign = textColumn(row, "group_sign");
    return group;
}

HVMessageGroupDatabase::Groups HVMessageGroupDatabase::loadRawMessageGroupList() const {
    return queryList(getMsgGroupWithResultSet, "select * from message_group");
}

std::shared_ptr<HVModelMessageGroup> HVMessageGroupDatabase::findMsgGroupWithMsgGroupID(const Number& groupId) const {
    if (!groupId) return nullptr;
    return queryFirst(getMsgGroupWithResultSet, "select * from message_group where conver_group_id=?", *groupId);
}

std::shared_ptr<HVModelMessageGroup> HVMessageGroupDatabase::findMsgGroupWithConverDialogID(const Text& dialogId) const {
    if (!dialogId) return nullptr;
    return queryFirst(getMsgGroupWithResultSet, "select * from message_group where group_dialog_id=?", *dialogId);
}

void HVMessageGroupDatabase::addMessageGroup(HVModelMessageGroup& group) const {
    const int64_t createTime = group.converGroupCreateTime.value_or(0);
    group.updateTime = createTime > 0 ? createTime : CoreUtils::getLongFormatWithNowDate();
    // The name as the record gives it: an empty one is made from the stored members' names.
    const Text name = group.converGroupName();
    const bool written = updateDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet stored = db.executeQuery("select id from message_group where conver_group_id=? limit 1",
                                                 group.msgGroupID);
        const bool exists = stored.next();
        if (!exists && db.hadError()) return false;
        stored.close();
        return exists ? updateRow(db, group, name) : insertRow(db, group, name);
    });
    if (!written) throw NamedException(kException, "addMessageGroup:" + describeGroup(group));
}

void HVMessageGroupDatabase::updateMsgGroup(HVModelMessageGroup& group) const {
    const Text name = group.converGroupName();
    const bool written = updateDatabase([&](SQLiteDatabase& db) { return updateRow(db, group, name); });
    if (!written) throw NamedException(kException, "updateMsgGroup:" + describeGroup(group));
}

void HVMessageGroupDatabase::deleteMessageGroupWithID(const Number& groupId) const {
    const bool written = updateDatabase([&](SQLiteDatabase& db) {
        return db.executeUpdate("delete from message where group_id=?", groupId) &&
               db.executeUpdate("delete from message_group where conver_group_id=?", groupId) &&
               db.executeUpdate("delete from message_group_member where group_id=?", groupId);
    });
    if (!written) throw NamedException(kException, "deleteMessageGroupWithID:" + describe(groupId));
}

}  // namespace quenta

/*
 * Stores and reads the messages of group conversations in the table `message`. History pages and
 * the latest message come from one shared HVMessageHistory, and inserts go through HVMessageRows,
 * which keeps a server id from being stored twice; the other statements are written out here. Rows
 * that become messages pass through getMsgWithResultSet, and failed writes end in an exception of
 * one name whose text tells the operation.
 */
#include "Core/DB/DAO-NEW/HVMsgGroupMessageDatabase.h"

#include "Core/DB/DAO-NEW/HVMessageHistory.h"
#include "Core/DB/DAO-NEW/HVMessageRows.h"
#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/Model/DialogId.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kGroupMessageException = "HVMsgGroupMessageDatabase exception";

// The statements are composed once, on first use, and shared by all later calls.
const HVMessageHistory& groupMessageHistory() {
    static const HVMessageHistory pages("message", "group_id");
    return pages;
}
constexpr std::string_view kLookupGroupMessageByServerId = "select id from message where server_id=? limit 1";
// The columns must stay in the order in which HVMessageRows::insertUnlessStored passes its values,
// as they are matched by position.
constexpr std::string_view kInsertGroupMessage =
        "insert into message (address ,group_id ,date ,text,content_type,message_type,message_category,attach_res_id,"
        "attach_name,flags ,send_state ,readed,server_id,refId,mimetype) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

void throwGroupMessageErrorUnless(bool written, const std::string& reason) {
    if (!written) throw NamedException(kGroupMessageException, reason);
}
}  // namespace

// Adds what the shared reader leaves out: the refId and the dialog id, which is derived from the
// group id and not stored. A row without a group id gets the dialog id of group 0.
std::shared_ptr<HVModelMessage> HVMsgGroupMessageDatabase::getMsgWithResultSet(const SQLiteResultSet& row) {
    std::shared_ptr<HVModelMessage> message = HVMessageRows::readSharedColumns(row);
    message->refId = HVRowValues::number(row, "refId");
    message->dialogId = DialogId::group(message->groupID.value_or(0)).text();
    return message;
}

// Pages run newest first, so the msgID of a page's last message is the cursor for the next older
// page.
HVMsgGroupMessageDatabase::Messages HVMsgGroupMessageDatabase::getMoreLocalMessages(const Number& oldestShownId,
                                                                                    const Number& groupId) const {
    Messages page;
    queryInDatabase([&](SQLiteDatabase& db) {
        page = groupMessageHistory().page(db, groupId, oldestShownId, kPageSize, getMsgWithResultSet);
    });
    return page;
}

std::shared_ptr<HVModelMessage> HVMsgGroupMessageDatabase::getLastMessageByGroupID(const Number& groupId) const {
    if (!groupId) return nullptr;
    Messages newest;
    // The latest message is the first of the history order, by date before row id, so an old
    // message that was stored late does not become the latest.
    queryInDatabase([&](SQLiteDatabase& db) { newest = groupMessageHistory().page(db, *groupId, std::nullopt, 1, getMsgWithResultSet); });
    return newest.empty() ? nullptr : newest.front();
}

int64_t HVMsgGroupMessageDatabase::getUnreadMessageCount(const Number& groupId) const {
    if (!groupId) return 0;
    // The literal `readed=0` matches the condition of the partial index
    // message_unread_count_index, which lets SQLite count in that index.
    return queryInteger("select count(*) from message where group_id = ? and readed=0", *groupId);
}

std::unordered_map<int64_t, int64_t> HVMsgGroupMessageDatabase::getUnreadMessageCounts(
        const std::vector<int64_t>& groupIds) const {
    // A group without unread messages yields no row and so has no entry; a missing entry means 0.
    std::unordered_map<int64_t, int64_t> counts;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(
                "select group_id, count(*) from message where group_id in (select value from json_each(?)) and readed=0 "
                "group by group_id",
                HVRowValues::jsonArray(groupIds));
        while (rows.next()) counts[rows.longForColumn(0)] = rows.longForColumn(1);
    });
    return counts;
}

int64_t HVMsgGroupMessageDatabase::getMessageCount() const { return queryInteger("select count(*) from message"); }

std::shared_ptr<HVModelMessage> HVMsgGroupMessageDatabase::getMessageById(const Number& id) const {
    if (!id || *id == 0) return nullptr;
    return queryFirst(getMsgWithResultSet, "select * from message where id=?", *id);
}

std::shared_ptr<HVModelMessage> HVMsgGroupMessageDatabase::getMessageByServerID(const Number& serverId) const {
    // 0 stands for no server id, as in HVMessageRows::hasServerID, so it must not match a row that
    // carries 0.
    if (!serverId || *serverId == 0) return nullptr;
    return queryFirst(getMsgWithResultSet, "select * from message where server_id=?", *serverId);
}

void HVMsgGroupMessageDatabase::setAllMessageReaded(const Number& groupId) const {
    throwGroupMessageErrorUnless(executeUpdate("update message set readed=1  where readed=0 and group_id = ?", groupId),
                "setAllMessageReaded:" + HVRowValues::describe(groupId));
}

void HVMsgGroupMessageDatabase::setAllSendingMesageFailed(const Number& groupId) const {
    // Only messages still being sent change; those in any other state keep it. The new state is
    // bound first, the old one second.
    throwGroupMessageErrorUnless(executeUpdate("update message set send_state=?  where send_state=? and group_id = ?", code(SendState::failed),
                              code(SendState::sending), groupId),
                "setAllSendingMesageFailed:" + HVRowValues::describe(groupId));
}

Number HVMsgGroupMessageDatabase::insertMessage(HVModelMessage& message) const {
    return HVMessageRows::insertUnlessStored(dbQueue().get(), {kLookupGroupMessageByServerId, kInsertGroupMessage}, message, kGroupMessageException,
                                             "insertMessage:");
}

void HVMsgGroupMessageDatabase::updateMessage(const HVModelMessage& message) const {
    // The group id is only required to be present; the row is chosen by the local id alone.
    if (!message.groupID || !message.msgID) return;
    const HVModelMessage& m = message;
    // Overwrites these nine columns with whatever the message holds, so pass a fully read record.
    // Address, group, text, flags, message type and refId stay as they were inserted.
    throwGroupMessageErrorUnless(executeUpdate("update message set server_id=?,date=?,readed=?,send_state=?,message_category=?,"
                              "attach_res_id=?,mimetype=?,content_type=?,attach_name=? where id = ?",
                              m.serverID, m.date, m.readed, m.state, m.category, m.attachResID, m.mimeType,
                              m.contentType, m.attachmentName, m.msgID),
                "updateMessage:" + HVMessageRows::describe(message));
}

// Deletes by local id, which also reaches messages that never received a server id.
void HVMsgGroupMessageDatabase::removeMessage(const HVModelMessage& message) const {
    if (!message.msgID) return;
    throwGroupMessageErrorUnless(executeUpdate("delete from message where id=?", message.msgID),
                "removeMessage:" + HVMessageRows::describe(message));
}

void HVMsgGroupMessageDatabase::removeMessageByGroupID(const Number& groupId) const {
    if (!groupId) return;
    throwGroupMessageErrorUnless(executeUpdate("delete from message where group_id=?", groupId),
                "removeMessageByGroupID:" + HVRowValues::describe(groupId));
}

}  // namespace quenta

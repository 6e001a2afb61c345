#include "Core/DB/DAO-NEW/HVMsgGroupMessageDatabase.h"

#include "Core/DB/DAO-NEW/HVMessageRows.h"
#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kException = "HVMsgGroupMessageDatabase exception";

// Every page is in one order with no ties: date, then server id (none last), then local id. A
// cursor page starts after the cursor message in that order, so messages of the same date are
// neither repeated nor skipped and a message whose server id does not follow its date still shows.
constexpr std::string_view kFirstPage =
        "select * from message where group_id = ? order by date desc, server_id desc, id desc limit 0,?";
constexpr std::string_view kCursorDate = "select date from message where server_id=? and date is not null limit 1";
constexpr std::string_view kPageAfter =
        "select * from message where group_id = ? and date <= ? and (date < ? or server_id < ? or server_id is null) "
        "order by date desc, server_id desc, id desc limit 0,?";
// A cursor that is not stored: the messages with smaller server ids.
constexpr std::string_view kPageBelowServerId =
        "select * from message where group_id = ? and server_id < ? order by date desc, server_id desc, id desc "
        "limit 0,?";
constexpr std::string_view kLookupByServerId = "select id from message where server_id=? limit 1";
constexpr std::string_view kInsert =
        "insert into message (address ,group_id ,date ,text,content_type,message_type,message_category,attach_res_id,"
        "attach_name,flags ,send_state ,readed,server_id,refId,mimetype) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

void throwUnless(bool written, const std::string& reason) {
    if (!written) throw NamedException(kException, reason);
}
}  // namespace

std::shared_ptr<HVModelMessage> HVMsgGroupMessageDatabase::getMsgWithResultSet(const SQLiteResultSet& row) {
    std::shared_ptr<HVModelMessage> message = HVMessageRows::readSharedColumns(row);
    message->refId = HVRowValues::number(row, "refId");
    message->dialogId = "Qun-" + std::to_string(message->groupID.value_or(0));
    return message;
}

HVMsgGroupMessageDatabase::Messages HVMsgGroupMessageDatabase::getMoreLocalMessages(const Number& cursor,
                                                                                    const Number& groupId) const {
    Messages page;
    queryInDatabase([&](SQLiteDatabase& db) {
        if (!cursor || *cursor == 0) {
            page = readAll(db.executeQuery(kFirstPage, groupId, kPageSize), getMsgWithResultSet);
            return;
        }
        SQLiteResultSet cursorRow = db.executeQuery(kCursorDate, *cursor);
        if (cursorRow.next()) {
            const int64_t date = cursorRow.longForColumn(0);
            cursorRow.close();
            page = readAll(db.executeQuery(kPageAfter, groupId, date, date, *cursor, kPageSize), getMsgWithResultSet);
        } else {
            page = readAll(db.executeQuery(kPageBelowServerId, groupId, *cursor, kPageSize), getMsgWithResultSet);
        }
    });
    return page;
}

std::shared_ptr<HVModelMessage> HVMsgGroupMessageDatabase::getLastMessageByGroupID(const Number& groupId) const {
    if (!groupId) return nullptr;
    return queryFirst(getMsgWithResultSet,
                      "select * from message where group_id = ? order by date desc, server_id desc, id desc limit 1",
                      *groupId);
}

int64_t HVMsgGroupMessageDatabase::getUnreadMessageCount(const Number& groupId) const {
    if (!groupId) return 0;
    return queryInteger("select count(*) from message where group_id = ? and readed=0", *groupId);
}

std::shared_ptr<HVModelMessage> HVMsgGroupMessageDatabase::getMessageById(const Number& id) const {
    if (!id || *id == 0) return nullptr;
    return queryFirst(getMsgWithResultSet, "select * from message where id=?", *id);
}

std::shared_ptr<HVModelMessage> HVMsgGroupMessageDatabase::getMessageByServerID(const Number& serverId) const {
    if (!serverId || *serverId == 0) return nullptr;
    return queryFirst(getMsgWithResultSet, "select * from message where server_id=?", *serverId);
}

void HVMsgGroupMessageDatabase::setAllMessageReaded(const Number& groupId) const {
    throwUnless(executeUpdate("update message set readed=1  where readed=0 and group_id = ?", groupId),
                "setAllMessageReaded:" + HVRowValues::describe(groupId));
}

void HVMsgGroupMessageDatabase::setAllSendingMesageFailed(const Number& groupId) const {
    throwUnless(executeUpdate("update message set send_state=?  where send_state=? and group_id = ?", -2, 1, groupId),
                "setAllSendingMesageFailed:" + HVRowValues::describe(groupId));
}

Number HVMsgGroupMessageDatabase::insertMessage(HVModelMessage& message) const {
    return HVMessageRows::insertUnlessStored(dbQueue().get(), {kLookupByServerId, kInsert}, message, kException,
                                             "insertMessage:");
}

void HVMsgGroupMessageDatabase::updateMessage(const HVModelMessage& message) const {
    if (!message.groupID || !message.msgID) return;
    const HVModelMessage& m = message;
    throwUnless(executeUpdate("update message set server_id=?,date=?,readed=?,send_state=?,message_category=?,"
                              "attach_res_id=?,mimetype=?,content_type=?,attach_name=? where id = ?",
                              m.serverID, m.date, m.readed, m.state, m.category, m.attachResID, m.mimeType,
                              m.contentType, m.attachmentName, m.msgID),
                "updateMessage:" + HVMessageRows::describe(message));
}

void HVMsgGroupMessageDatabase::removeMessage(const HVModelMessage& message) const {
    if (!message.msgID) return;
    throwUnless(executeUpdate("delete from message where id=?", message.msgID),
                "removeMessage:" + HVMessageRows::describe(message));
}

void HVMsgGroupMessageDatabase::removeMessageByGroupID(const Number& groupId) const {
    if (!groupId) return;
    throwUnless(executeUpdate("delete from message where group_id=?", groupId),
                "removeMessageByGroupID:" + HVRowValues::describe(groupId));
}

}  // namespace quenta

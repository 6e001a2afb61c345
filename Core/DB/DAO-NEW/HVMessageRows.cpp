/*
 * Reads the columns common to the message tables into records and stores a new message at most
 * once per server id. The table's own store supplies the lookup and insert statements, and
 * insertUnlessStored runs both within one write, so the check and the insert belong together. The
 * refId is written here but not read by readSharedColumns; the group store's row reader adds it.
 */
#include "Core/DB/DAO-NEW/HVMessageRows.h"

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta::HVMessageRows {

std::shared_ptr<HVModelMessage> readSharedColumns(const SQLiteResultSet& row) {
    auto message = std::make_shared<HVModelMessage>();
    message->msgID = HVRowValues::number(row, "id");
    message->groupID = HVRowValues::number(row, "group_id");
    message->address = HVRowValues::text(row, "address");
    message->date = HVRowValues::number(row, "date");
    message->flags = HVRowValues::number(row, "flags");
    message->msgText = HVRowValues::text(row, "text");
    message->readed = HVRowValues::number(row, "readed");
    message->state = HVRowValues::number(row, "send_state");
    message->attachResID = HVRowValues::text(row, "attach_res_id");
    message->attachmentName = HVRowValues::text(row, "attach_name");
    message->contentType = HVRowValues::number(row, "content_type");
    message->messageType = HVRowValues::number(row, "message_type");
    message->category = HVRowValues::number(row, "message_category");
    message->serverID = HVRowValues::number(row, "server_id");
    message->mimeType = HVRowValues::text(row, "mimetype");
    return message;
}

void stampDate(HVModelMessage& message) {
    if (!message.date) message.date = CoreUtils::getLongFormatWithNowDate();
}

Number insertUnlessStored(HVDatabaseQueue* queue, const InsertStatements& statements, HVModelMessage& message,
                          const char* exceptionName, std::string_view reasonPrefix) {
    // Done before the lookup, so a message that is already stored, or whose write fails, still
    // keeps the date it was given.
    stampDate(message);
    Number rowId;
    bool written = false;
    const auto insert = [&](SQLiteDatabase& db) {
        // A message with no server id, or with 0, has nothing to be compared by and is inserted on
        // each call.
        if (hasServerID(message)) {
            SQLiteResultSet stored = db.executeQuery(statements.lookup, *message.serverID);
            // This counts as success, but rowId stays empty, which is how the caller tells a
            // duplicate from a new row.
            if (stored.next()) return true;
            // A lookup that failed must not pass for "not stored": that would store a duplicate.
            if (db.hadError()) return false;
        }
        const HVModelMessage& m = message;
        if (!db.executeUpdate(statements.insert, m.address, m.groupID, m.date, m.msgText, m.contentType,
                              m.messageType, m.category, m.attachResID, m.attachmentName, m.flags, m.state, m.readed,
                              m.serverID, m.refId, m.mimeType)) {
            return false;
        }
        rowId = db.lastInsertRowId();
        return true;
    };
    // Without a queue `written` stays false, so a missing store ends in the same exception as a
    // failed statement.
    if (queue) queue->updateDatabase([&](SQLiteDatabase& db) { written = insert(db); });
    if (!written) throw NamedException(exceptionName, std::string(reasonPrefix) + describe(message));
    if (rowId) message.msgID = rowId;
    return rowId;
}

std::string describe(const HVModelMessage& message) {
    using HVRowValues::describe;
    // The using-declaration is needed because this function's own name would otherwise hide the
    // overloads for single values.
    return "HVModelMessage{msgID=" + describe(message.msgID) + ", serverID=" + describe(message.serverID) +
           ", groupID=" + describe(message.groupID) + ", address=" + describe(message.address) + "}";
}

}  // namespace quenta::HVMessageRows

#include "Core/DB/DAO-NEW/HVMessageRows.h"

#include "Core/DB/DAO-NEW/HVRecordDatabase.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta::HVMessageRows {

std::shared_ptr<HVModelMessage> readSharedColumns(const SQLiteResultSet& row) {
    using Row = HVRecordDatabase;
    auto message = std::make_shared<HVModelMessage>();
    message->msgID = Row::numberColumn(row, "id");
    message->groupID = Row::numberColumn(row, "group_id");
    message->address = Row::textColumn(row, "address");
    message->date = Row::numberColumn(row, "date");
    message->flags = Row::numberColumn(row, "flags");
    message->msgText = Row::textColumn(row, "text");
    message->readed = Row::numberColumn(row, "readed");
    message->state = Row::numberColumn(row, "send_state");
    message->attachResID = Row::textColumn(row, "attach_res_id");
    message->attachmentName = Row::textColumn(row, "attach_name");
    message->contentType = Row::numberColumn(row, "content_type");
    message->messageType = Row::numberColumn(row, "message_type");
    message->category = Row::numberColumn(row, "message_category");
    message->serverID = Row::numberColumn(row, "server_id");
    message->mimeType = Row::textColumn(row, "mimetype");
    return message;
}

void stampDate(HVModelMessage& message) {
    if (!message.date) message.date = CoreUtils::getLongFormatWithNowDate();
}

Number insertUnlessStored(HVDatabaseQueue* queue, const InsertStatements& statements, HVModelMessage& message,
                          const char* exceptionName, std::string_view reasonPrefix) {
    stampDate(message);
    Number rowId;
    bool written = false;
    const auto insert = [&](SQLiteDatabase& db) {
        if (hasServerID(message)) {
            SQLiteResultSet stored = db.executeQuery(statements.lookup, *message.serverID);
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
    if (queue) queue->updateDatabase([&](SQLiteDatabase& db) { written = insert(db); });
    if (!written) throw NamedException(exceptionName, std::string(reasonPrefix) + describe(message));
    if (rowId) message.msgID = rowId;
    return rowId;
}

std::string describe(const HVModelMessage& message) {
    using Row = HVRecordDatabase;
    return "HVModelMessage{msgID=" + Row::describe(message.msgID) + ", serverID=" + Row::describe(message.serverID) +
           ", groupID=" + Row::describe(message.groupID) + ", address=" + Row::describe(message.address) + "}";
}

}  // namespace quenta::HVMessageRows

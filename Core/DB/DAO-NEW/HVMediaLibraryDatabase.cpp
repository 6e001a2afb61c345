/*
 * Keeps group media items in the `media` table and reads them back a page at a time, newest server
 * id first. Rows become `HVModelMessage` records through one shared mapper, and writes take their
 * values straight from such a record. An item has two keys: the local row id, which `addMedia`
 * puts into the record and the later update and removal rely on, and the server id, which serves
 * paging and recognising an item already stored.
 */
#include "Core/DB/DAO-NEW/HVMediaLibraryDatabase.h"

#include "Core/DB/DAO-NEW/HVMessageRows.h"
#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kMediaLibraryException = "HVMediaLibraryDatabase exception";

// The placeholders are filled by position in `updateMediaRow`, so a column added here must be
// added there at the same place, with the row id last.
constexpr std::string_view kUpdateMedia =
        "update media set server_id=?,date=?,readed=?,send_state=?,message_category=? where id = ?";
// The fifteen columns match the arguments of the insert in `addMedia` one for one. `attach_type`
// comes last because its value is the `type` argument and not a field of the record.
constexpr std::string_view kInsertMedia =
        "insert into media (address ,group_id ,date ,text,content_type,message_type,message_category,attach_res_id,"
        "flags ,send_state ,readed,server_id,attach_name,mimetype,attach_type) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

bool updateMediaRow(SQLiteDatabase& db, const HVModelMessage& m, const Number& id) {
    return db.executeUpdate(kUpdateMedia, m.serverID, m.date, m.readed, m.state, m.category, id);
}
}  // namespace

std::shared_ptr<HVModelMessage> HVMediaLibraryDatabase::getMediaMsgWithResultSet(const SQLiteResultSet& row) {
    return HVMessageRows::readSharedColumns(row);
}

HVMediaLibraryDatabase::Items HVMediaLibraryDatabase::getMoreLocalMedia(const Number& groupId, const Number& lastMsgId,
                                                                        const std::string& type) const {
    // Without a cursor there is no upper bound to compare with, so this query has to exclude rows
    // lacking a server id explicitly. In the query below, `server_id < ?` already does that, as a
    // comparison with NULL is never true.
    if (!lastMsgId || *lastMsgId == 0) {
        return queryList(getMediaMsgWithResultSet,
                         "select * from media where group_id = ? and server_id is not null and attach_type=? "
                         "order by server_id desc limit 0,?",
                         groupId, type, kPageSize);
    }
    // The cursor is a server id and not an offset, so items that arrive between two calls do not
    // shift the pages. If the first page ends at server id 877, the next call passes 877 and the
    // strict `<` starts at 876 or the next lower one.
    return queryList(getMediaMsgWithResultSet,
                     "select * from media where group_id = ? and server_id < ? and attach_type=? "
                     "order by server_id desc limit 0,?",
                     groupId, *lastMsgId, type, kPageSize);
}

std::shared_ptr<HVModelMessage> HVMediaLibraryDatabase::getMediaMessageByID(const Number& id) const {
    if (!id || *id == 0) return nullptr;
    return queryFirst(getMediaMsgWithResultSet, "select * from media where id=?", *id);
}

std::shared_ptr<HVModelMessage> HVMediaLibraryDatabase::getMediaMsgByServerID(const Number& serverId) const {
    if (!serverId || *serverId == 0) return nullptr;
    return queryFirst(getMediaMsgWithResultSet, "select * from media where server_id=?", *serverId);
}

int64_t HVMediaLibraryDatabase::addMedia(HVModelMessage& message, const std::string& type) const {
    HVMessageRows::stampDate(message);
    int64_t id = 0;
    const bool written = updateDatabase([&](SQLiteDatabase& db) {
        // The lookup runs in the same write callback as the update or insert that depends on its
        // answer.
        if (HVMessageRows::hasServerID(message)) {
            SQLiteResultSet stored = db.executeQuery("select id from media where server_id=? limit 1", *message.serverID);
            if (stored.next()) {
                // The id is copied out before the result set is closed, and the set is closed
                // before the same row is updated.
                id = stored.longForColumn(0);
                stored.close();
                return updateMediaRow(db, message, id);
            }
            // `next()` is false both for no row and for a failed query. Inserting after a failure
            // could store an item a second time, so the write is given up instead.
            if (db.hadError()) return false;
        }
        const HVModelMessage& m = message;
        if (!db.executeUpdate(kInsertMedia, m.address, m.groupID, m.date, m.msgText, m.contentType, m.messageType,
                              m.category, m.attachResID, m.flags, m.state, m.readed, m.serverID, m.attachmentName,
                              m.mimeType, type)) {
            return false;
        }
        id = db.lastInsertRowId();
        return true;
    });
    // On failure the exception leaves before `msgID` is set, so the record keeps its former local
    // id, though a date stamped above stays on it.
    if (!written) throw NamedException(kMediaLibraryException, HVMessageRows::describe(message));
    message.msgID = id;
    return id;
}

void HVMediaLibraryDatabase::updateMedia(HVModelMessage& message) const {
    // The update rewrites the `date` column, so a missing date has to be filled in first.
    HVMessageRows::stampDate(message);
    const bool written = updateDatabase([&](SQLiteDatabase& db) { return updateMediaRow(db, message, message.msgID); });
    if (!written) throw NamedException(kMediaLibraryException, "updateMedia: " + HVMessageRows::describe(message) + ":");
}

void HVMediaLibraryDatabase::removeMedia(const HVModelMessage& message) const {
    if (!message.msgID) return;
    if (!executeUpdate("delete from media where id=?", *message.msgID)) {
        throw NamedException(kMediaLibraryException, "removeMedia: " + HVMessageRows::describe(message) + ":");
    }
}

void HVMediaLibraryDatabase::removeMediabyServerId(const Number& serverId) const {
    if (!serverId) return;
    if (!executeUpdate("delete from media where server_id=?", *serverId)) {
        throw NamedException(kMediaLibraryException, "removeMediabyServerId: " + HVRowValues::describe(serverId) + ":");
    }
}

}  // namespace quenta

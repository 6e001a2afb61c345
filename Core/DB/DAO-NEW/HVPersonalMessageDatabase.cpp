/*
 * Reads and writes the rows of one-to-one messages. Reads use the base class's query helpers, or
 * one block on the database when several statements belong together, and rows become records
 * through getMsgWithResultSet. Updates and deletes go through executeUpdate, whose false answer
 * becomes an exception naming the operation and its argument; inserts are handed to HVMessageRows.
 * No messages are kept here between calls.
 */
#include "Core/DB/DAO-NEW/HVPersonalMessageDatabase.h"

#include "Core/DB/DAO-NEW/HVMessageHistory.h"
#include "Core/DB/DAO-NEW/HVMessageRows.h"
#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kPersonalMessageException = "HVPersonalMessageDatabase exception";

constexpr std::string_view kMessageById = "select * from message_personal where id = ?";
constexpr std::string_view kUnreadCount = "select count(*) from message_personal where address = ? and readed=0";
constexpr std::string_view kLookupPersonalMessageByServerId = "select id from message_personal where server_id=? limit 1";
// Values are bound by position, so a new column needs its placeholder and its bound value at the
// same place in the order.
constexpr std::string_view kInsertPersonalMessage =
        "insert into message_personal (address ,group_id ,date ,text,content_type,message_type,message_category,"
        "attach_res_id,attach_name,flags ,send_state ,readed,server_id,refId,mimetype) values "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Built on the first call and then shared by all instances; C++ makes this initialisation
// thread-safe.
const HVMessageHistory& personalMessageHistory() {
    static const HVMessageHistory pages("message_personal", "address");
    return pages;
}

// Callers build the reason before the check, so its text is put together on successful writes too.
void throwPersonalMessageErrorUnless(bool written, const std::string& reason) {
    if (!written) throw NamedException(kPersonalMessageException, reason);
}
}  // namespace

std::shared_ptr<HVModelMessage> HVPersonalMessageDatabase::getMsgWithResultSet(const SQLiteResultSet& row) {
    std::shared_ptr<HVModelMessage> message = HVMessageRows::readSharedColumns(row);
    // A NULL refId reads as 0, not as absent.
    message->refId = HVRowValues::number(row, "refId");
    message->dialogId = message->address;
    return message;
}

HVPersonalMessageDatabase::Messages HVPersonalMessageDatabase::getHistory(const Number& oldestShownId,
                                                                         const Text& mobile) const {
    // Only an absent mobile stops here; an empty one is looked up like any other address.
    if (!mobile) return {};
    Messages page;
    queryInDatabase([&](SQLiteDatabase& db) {
        page = personalMessageHistory().page(db, *mobile, oldestShownId, kPageSize, getMsgWithResultSet);
    });
    return page;
}

// Goes by date alone, where loadPersonalMsgDict goes by local id. With id 7 dated 200 and id 9
// dated 100, this answers 7 and the conversation list shows 9.
std::shared_ptr<HVModelMessage> HVPersonalMessageDatabase::getLastMessageByMobile(const Text& mobile) const {
    if (!mobile) return nullptr;
    return queryFirst(getMsgWithResultSet,
                      "select * from message_personal where address = ? order by date desc limit 1", *mobile);
}

int64_t HVPersonalMessageDatabase::getUnreadCountByMobile(const Text& mobile) const {
    if (!mobile) return 0;
    return queryInteger(kUnreadCount, *mobile);
}

int64_t HVPersonalMessageDatabase::getMessageCount() const {
    return queryInteger("select count(*) from message_personal");
}

std::shared_ptr<HVModelMessage> HVPersonalMessageDatabase::getMessageByID(const Number& id) const {
    if (!id) return nullptr;
    return queryFirst(getMsgWithResultSet, kMessageById, *id);
}

std::shared_ptr<HVModelMessage> HVPersonalMessageDatabase::getMessageByServerID(const Number& serverId) const {
    if (!serverId) return nullptr;
    // Several rows may share server id 0; queryFirst then takes whichever row comes first, as the
    // statement sets no order.
    return queryFirst(getMsgWithResultSet, "select * from message_personal where server_id = ?", *serverId);
}

HVPersonalMessageDatabase::Conversations HVPersonalMessageDatabase::loadPersonalMsgDict() const {
    Conversations conversations;
    queryInDatabase([&](SQLiteDatabase& db) {
        struct Peer {
            std::string address;
            int64_t lastId;
        };
        // The peers are collected first, so the grouping query has been read to its end before the
        // two queries per peer run on the same connection.
        std::vector<Peer> peers;
        SQLiteResultSet rows = db.executeQuery(
                "select address, max(id) as lastid from message_personal group by address order by max(date) asc");
        while (rows.next()) {
            // A message without a peer belongs to no conversation.
            if (rows.columnIsNull("address")) continue;
            peers.push_back({rows.stringForColumn("address"), rows.longForColumn("lastid")});
        }
        for (const Peer& peer : peers) {
            auto entry = std::make_shared<HVModelPersonalMsgGroup>();
            entry->currMobile = peer.address;
            // The grouping query gives only the id, so the whole row is fetched here. A peer with
            // messages 3 and 8 has lastId 8, and message 8 is read.
            entry->lastMessage = readFirst(db.executeQuery(kMessageById, peer.lastId), getMsgWithResultSet);
            SQLiteResultSet unread = db.executeQuery(kUnreadCount, peer.address);
            entry->unReadCount = unread.next() ? unread.longForColumn(0) : 0;
            // The map has no order; a caller that needs the conversations by date has to sort
            // them.
            conversations[peer.address] = std::move(entry);
        }
    });
    return conversations;
}

void HVPersonalMessageDatabase::clearAllUnreadFlag(const Text& mobile) const {
    // Finding no unread row is not an error: the update then changes nothing and still succeeds.
    throwPersonalMessageErrorUnless(executeUpdate("update message_personal set readed=1  where readed=0 and address = ?", mobile),
                "clearAllUnreadFlag,mobile: " + HVRowValues::describe(mobile));
}

void HVPersonalMessageDatabase::resetAllMessageState(const Text& mobile) const {
    // The new state is bound first and the old one second; swapped, failed messages would turn
    // back into sending ones.
    throwPersonalMessageErrorUnless(executeUpdate("update message_personal set send_state=?  where send_state=? and address = ?",
                              code(SendState::failed), code(SendState::sending), mobile),
                "resetAllMessageState,mobile: " + HVRowValues::describe(mobile));
}

Number HVPersonalMessageDatabase::insertMessage(HVModelMessage& message) const {
    // An empty answer means a duplicate, while a failed write throws under the exception name
    // passed here, so callers must treat the two differently.
    return HVMessageRows::insertUnlessStored(dbQueue().get(), {kLookupPersonalMessageByServerId, kInsertPersonalMessage}, message, kPersonalMessageException,
                                             "insertMessage,msg: ");
}

void HVPersonalMessageDatabase::updateMessage(const HVModelMessage& message) const {
    const HVModelMessage& m = message;
    // All five columns are written on each call, so the message must carry current values for
    // each, not just the changed ones. The row is found by msgID, which is bound last.
    throwPersonalMessageErrorUnless(executeUpdate("update message_personal set server_id=?,date=?,readed=?,send_state=?,"
                              "message_category=? where id = ?",
                              m.serverID, m.date, m.readed, m.state, m.category, m.msgID),
                "updateMessage,msg: " + HVMessageRows::describe(message));
}

void HVPersonalMessageDatabase::removeMessage(const HVModelMessage& message) const {
    throwPersonalMessageErrorUnless(executeUpdate("delete from message_personal where id=?", message.msgID),
                "removeMessage,msg: " + HVMessageRows::describe(message));
}

void HVPersonalMessageDatabase::removeAllMsgByMobile(const Text& mobile) const {
    // Stricter than the reads above: an empty mobile is turned away too, so rows with an empty
    // address are not deleted through here.
    if (!mobile || mobile->empty()) return;
    throwPersonalMessageErrorUnless(executeUpdate("delete from message_personal where address = ?", *mobile),
                "removePersonListByMobile,mobile: " + HVRowValues::describe(mobile));
}

}  // namespace quenta

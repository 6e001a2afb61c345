#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Core/Model/HVModelMessage.h"
#include "Core/DB/HVDatabaseQueue.h"

namespace quenta::HVMessageRows {

// The columns that the group, personal and media message tables share, read into a new record:
// id, group_id, address, date, flags, text, readed, send_state, attach_res_id, attach_name,
// content_type, message_type, message_category, server_id and mimetype.
std::shared_ptr<HVModelMessage> readSharedColumns(const SQLiteResultSet& row);

// Gives a message without a date the current time, in milliseconds since 1970.
void stampDate(HVModelMessage& message);

// True for a server id that identifies a stored message (present and not 0).
inline bool hasServerID(const HVModelMessage& message) { return message.serverID && *message.serverID != 0; }

// The statements of a message table: `lookup` finds a row by server id; `insert` takes the values
// address, group_id, date, text, content_type, message_type, message_category, attach_res_id,
// attach_name, flags, send_state, readed, server_id, refId, mimetype in that order.
struct InsertStatements {
    std::string_view lookup;
    std::string_view insert;
};

// Gives a message without a date the current time, then in one write stores it unless a message
// with its server id is stored already. Answers the new row id, which the message also takes as
// `msgID`; none when it was stored already. A failed statement throws
// NamedException(exceptionName, reasonPrefix + describe(message)).
Number insertUnlessStored(HVDatabaseQueue* queue, const InsertStatements& statements, HVModelMessage& message,
                          const char* exceptionName, std::string_view reasonPrefix);

// The message's ids and peer, for exception texts.
std::string describe(const HVModelMessage& message);

}  // namespace quenta::HVMessageRows

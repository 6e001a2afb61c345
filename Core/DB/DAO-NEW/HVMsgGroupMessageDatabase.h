#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Core/DB/DAO-NEW/HVRecordDatabase.h"
#include "Core/Model/HVModelMessage.h"

namespace quenta {

// The messages of group conversations, table `message` of the main file. A message belongs to a
// group by `group_id` and is stored once per non-zero server id. Records read back carry the
// dialog id "Qun-" and the group id. Failed writes throw
// NamedException("HVMsgGroupMessageDatabase exception").
class HVMsgGroupMessageDatabase : public HVRecordDatabase {
public:
    static constexpr int kPageSize = 25;
    using Messages = std::vector<std::shared_ptr<HVModelMessage>>;

    using HVRecordDatabase::HVRecordDatabase;

    static std::shared_ptr<HVModelMessage> getMsgWithResultSet(const SQLiteResultSet& row);

    // One page of a group's history, newest first in the order of HVMessageHistory (by date; the
    // same date by server id, none last, then by local id). Without a cursor (absent or 0) the
    // newest 25; with the local id (`msgID`) of the oldest message shown, the 25 that come after
    // it, whether or not it reached the service; none when that message is no longer stored.
    Messages getMoreLocalMessages(const Number& oldestShownId, const Number& groupId) const;
    // The newest message of the group (in the order of the pages), or none.
    std::shared_ptr<HVModelMessage> getLastMessageByGroupID(const Number& groupId) const;
    int64_t getUnreadMessageCount(const Number& groupId) const;
    // getUnreadMessageCount of each of these groups, in one statement; a group without unread
    // messages is left out.
    std::unordered_map<int64_t, int64_t> getUnreadMessageCounts(const std::vector<int64_t>& groupIds) const;
    // Every stored message of every group.
    int64_t getMessageCount() const;
    // None for an absent or 0 id.
    std::shared_ptr<HVModelMessage> getMessageById(const Number& id) const;
    std::shared_ptr<HVModelMessage> getMessageByServerID(const Number& serverId) const;

    // Marks every unread message of the group read.
    void setAllMessageReaded(const Number& groupId) const;
    // Marks the group's messages that are still sending (1) as failed (-2).
    void setAllSendingMesageFailed(const Number& groupId) const;
    // Stores the message (a missing date becomes now) and answers its new local id, which it also
    // takes as `msgID`; none when a message with the same non-zero server id is stored already.
    Number insertMessage(HVModelMessage& message) const;
    // Writes the server's id, date, read mark, send state, category and attachment fields of a
    // stored message; nothing without `groupID` and `msgID`.
    void updateMessage(const HVModelMessage& message) const;
    // Nothing without `msgID`.
    void removeMessage(const HVModelMessage& message) const;
    // Nothing for an absent group id.
    void removeMessageByGroupID(const Number& groupId) const;
};

}  // namespace quenta

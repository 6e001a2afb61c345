#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/DB/DAO-NEW/HVRecordDatabase.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"

namespace quenta {

// The messages of one-to-one conversations, table `message_personal` of the main file. A
// conversation is named by the peer's mobile, kept in `address`, which is also the dialog id of
// the records read back. A message is stored once per non-zero server id. Failed writes throw
// NamedException("HVPersonalMessageDatabase exception").
class HVPersonalMessageDatabase : public HVRecordDatabase {
public:
    static constexpr int kPageSize = 25;
    using Messages = std::vector<std::shared_ptr<HVModelMessage>>;
    using Conversations = std::unordered_map<std::string, std::shared_ptr<HVModelPersonalMsgGroup>>;

    using HVRecordDatabase::HVRecordDatabase;

    static std::shared_ptr<HVModelMessage> getMsgWithResultSet(const SQLiteResultSet& row);

    // One page of a conversation, newest first in the order of HVMessageHistory (by date; the same
    // date by server id, none last, then by local id), so a message being sent or failed shows in
    // its place. Without a cursor (absent or 0) the newest 25; with the local id (`msgID`) of the
    // oldest message shown, the 25 that come after it; none when that message is no longer stored.
    // Empty for an absent mobile.
    Messages getHistory(const Number& oldestShownId, const Text& mobile) const;
    // The message with the latest date, or none.
    std::shared_ptr<HVModelMessage> getLastMessageByMobile(const Text& mobile) const;
    int64_t getUnreadCountByMobile(const Text& mobile) const;
    // Every stored message.
    int64_t getMessageCount() const;
    std::shared_ptr<HVModelMessage> getMessageByID(const Number& id) const;
    // An id of 0 is looked up like any other.
    std::shared_ptr<HVModelMessage> getMessageByServerID(const Number& serverId) const;
    // The one-to-one conversations by peer mobile, each with the message stored last (highest
    // local id) and its unread count.
    Conversations loadPersonalMsgDict() const;

    void clearAllUnreadFlag(const Text& mobile) const;
    // Marks the conversation's messages that are still sending (1) as failed (-2).
    void resetAllMessageState(const Text& mobile) const;
    // Stores the message (a missing date becomes now) and answers its new local id, which it also
    // takes as `msgID`; none when a message with the same non-zero server id is stored already.
    Number insertMessage(HVModelMessage& message) const;
    // Writes the server's id, date, read mark, send state and category; the attachment columns
    // keep their values.
    void updateMessage(const HVModelMessage& message) const;
    void removeMessage(const HVModelMessage& message) const;
    // Nothing for an absent or empty mobile.
    void removeAllMsgByMobile(const Text& mobile) const;
};

}  // namespace quenta

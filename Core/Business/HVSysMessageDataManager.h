#pragma once

#include <cstdint>
#include <memory>

#include "Core/DB/DAO-NEW/HVSysMessageDatabase.h"

namespace quenta {

// The service's system messages to the user as the business services read and write them. Writes
// run in a transaction of their own (joined when called inside another).
class HVSysMessageDataManager {
public:
    using Message = std::shared_ptr<HVModelSysMessage>;
    using Messages = HVSysMessageDatabase::MessageList;
    static constexpr int64_t kMarkUnread = 2;
    static constexpr int64_t kMarkRead = 0;

    // The highest stored id: 0 when none is stored, none when the store cannot be read.
    Number getMaxID() const;
    Message getLastSysMessage() const;
    Messages getAllSysMessages() const;
    int32_t getUnReadCount() const;

    void insertSysMessages(const Messages& messages) const;
    // Marks the unread messages of the list read; their records read so once the change is kept.
    // True when at least one was marked and the change was kept.
    bool readAllSysMessages(const Messages& messages) const;
    void deleteSysMessageWithID(const Number& sysMsgID) const;
};

}  // namespace quenta

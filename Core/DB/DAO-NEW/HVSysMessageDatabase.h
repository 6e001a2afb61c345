#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DB/DAO-NEW/HVDataBase.h"
#include "Core/Model/HVModelSysMessage.h"

namespace quenta {

// The system messages of the service to the user, in table sys_msg of the main file, each under
// the service's id. `mark` is the message's state (2 unread, 0 read). A failed write throws
// NamedException("HVSysMessageDatabase exception").
class HVSysMessageDatabase : public HVDataBase {
public:
    using MessageList = std::vector<std::shared_ptr<HVModelSysMessage>>;

    using HVDataBase::HVDataBase;

    // A new message from the row the result set is on (columns by name).
    static std::shared_ptr<HVModelSysMessage> getSysMsgByResultSet(const SQLiteResultSet& rows);

    // Every message, by ascending id.
    MessageList findAllSysMsg() const;
    // How many messages carry the mark.
    int32_t getCountForState(Number mark) const;
    // The highest stored id: 0 on an empty table, none when the table cannot be read.
    Number getMaxID() const;
    std::shared_ptr<HVModelSysMessage> findSysMsgWithID(Number sysMsgID) const;
    // The message of the highest id; none on an empty table. Kept from one call to the next until
    // the table is written through this class: callers share the record and do not change it.
    std::shared_ptr<HVModelSysMessage> findLastSysMsg() const;

    // Stores a new message; an id stored already fails (the stored message stays as it was).
    void insertSysMsg(const HVModelSysMessage& message) const;
    void updateSysMsgParamID(Number paramID, Number sysMsgID) const;
    // Sets the mark and stamps update_time with now.
    void markSysMsgWithID(Number sysMsgID, Number mark) const;
    void deleteSysMsgWithID(Number sysMsgID) const;
    void deleteAllSysMSg() const;

private:
    // Runs one statement on the write connection; throws with the reason when it fails.
    template <class... Values>
    void write(const std::string& reason, std::string_view sql, const Values&... values) const;
};

}  // namespace quenta

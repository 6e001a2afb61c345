#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Platform/SQLite/SQLiteDatabase.h"

namespace quenta {

// The history pages of one message table, newest first in one order without ties: date, then
// server id (a message without one, being sent or failed, after the delivered ones of its date),
// then local id. A page is placed by the local id of the oldest message shown, which every stored
// message has, so paging goes back through the whole history whatever the messages' states.
class HVMessageHistory {
public:
    using Messages = std::vector<std::shared_ptr<HVModelMessage>>;
    using Read = std::shared_ptr<HVModelMessage> (*)(const SQLiteResultSet& row);

    // `ownerColumn` is the column naming the conversation (`group_id`, `address`).
    HVMessageHistory(std::string_view table, std::string_view ownerColumn);

    // Up to `count` messages of the owner's conversation: the newest without a cursor (absent or
    // 0), else those after the message of that local id; none when that message is not stored.
    template <class Owner>
    Messages page(SQLiteDatabase& db, const Owner& owner, const Number& oldestShownId, int count, Read read) const {
        if (!oldestShownId || *oldestShownId == 0) return readAll(db.executeQuery(newest_, owner, count), read);
        return readAll(db.executeQuery(after_, *oldestShownId, owner, count), read);
    }

    // The statements, for measuring them beside the store: the newest page (values: owner,
    // count) and a page after a message (values: its local id, owner, count).
    const std::string& newestStatement() const { return newest_; }
    const std::string& afterStatement() const { return after_; }

private:
    static Messages readAll(SQLiteResultSet rows, Read read);

    std::string newest_;
    std::string after_;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

class HVModelContactCard;

// A notice of the service to the user (for example a card sent by another user).
class HVModelSysMessage {
public:
    Number sysMsgID;  // "id"; also the row key
    Number createTime;
    Number type;      // kind as the service numbers it
    Text msg;   // "message"
    Number fromCardID;  // kept by the database side
    Text fromCardJsonData;  // the sender's card as JSON text ("fromCard")
    Text fromAlias;  // "fromName"
    Text fromCode;   // "from"
    Text toCode;     // "to"
    Text paramJsonData;  // "param" as JSON text, when an object or list
    Number mark;       // 2 unread, 0 read
    Number paramID;    // "param" as an integer whatever its JSON type, for kinds 1, 2, 4 and 5
    Number replyCode;
    Number updateTime;  // kept by the database side

    // Reads a body and marks the message unread; an argument that is not a JSON object changes
    // nothing.
    void parseJsonData(const nlohmann::json& body);

    // A new card read from `paramJsonData` (an empty card when it holds no JSON object).
    std::shared_ptr<HVModelContactCard> getContactCard() const;
};

}  // namespace quenta

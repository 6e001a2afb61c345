#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// A system message as the wire carries it. It is only ever read.
struct HVPTModelSysMessage {
    int64_t createTime = 0;
    int32_t type = 0;
    Text msg;               // "message"
    Text fromCardJsonData;  // "fromCard", as JSON text
    Text fromAlias;         // "fromName"
    Text fromCode;          // "from"
    Text toCode;            // "to"
    Number paramID;         // "param" itself, for the types 1, 2, 4 and 5
    Text paramJsonData;     // "param", as JSON text
    Number sysMsgID;        // "id"

    // Always the empty dictionary.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field. `paramID` is
    // set only for the types that name a record by "param".
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// The result of a sent message for one recipient.
struct HVPTModelContactInfo {
    int32_t sendResult = 0;   // result code of the delivery to this recipient
    Text value;               // the recipient's dialog id
    int64_t msgServerID = 0;  // "userMessageId": read, never written

    // "sendResult" and, when set, "value".
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One entry of the online-status push of contacts.
struct HVPTModelContactOnlineStatus {
    int64_t contactID = 0;  // "contactId"
    int32_t onlineStatus = 0;
    Text loginName;

    // Every number, and every text and nested model that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

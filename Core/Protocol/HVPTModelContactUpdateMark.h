#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One entry of the contact update-mark push.
struct HVPTModelContactUpdateMark {
    int64_t contactID = 0;  // "contactId"
    int32_t updateMark = 0;

    // Both numbers.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

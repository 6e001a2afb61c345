#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One contact way of a card.
struct HVPTModelContactWay {
    int64_t ID = 0;  // "id"
    int32_t type = 0;
    Text name;
    Text value;
    int32_t isBound = 0;       // "bound"
    int32_t isRegistered = 0;  // "registered"

    // Every number, and every text and nested model that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

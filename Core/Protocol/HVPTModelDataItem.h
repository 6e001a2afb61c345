#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One named setting or attribute of a user, group or organisation ("mute", "smsSwitchSetting", ...); numbers
// travel as decimal text.
struct HVPTModelDataItem {
    Text name;   // "itemName"
    Text value;  // "itemValue"

    // Each text that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

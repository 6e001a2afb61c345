#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One option of an activity, vote or survey question.
struct HVModelActivityOption {
    Number optionID = 0;
    Text content = std::string();
    Text resourceId;
    Number number = 0;  // how many participants chose it

    // The set fields under "id", "content", "number" and "resourceId".
    nlohmann::json packJsonData() const;
    // A missing key empties the field (the initial values too); anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One participant's choice of an option.
struct HVModelActivityRecord {
    Number recordID;
    Number optionID;
    Text loginName;
    Number createTime;

    // The set fields under "id", "createTime", "loginName" and "optionId".
    nlohmann::json packJsonData() const;
    // A missing key empties the field; anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

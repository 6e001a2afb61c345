#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// An advertisement entry of the personal centre.
struct HVModelAdInfo {
    Number adID;
    Text title;
    Text content;
    Text photoResId;
    Number createTime;
    Number modifyTime;
    Text url;  // not carried in JSON

    // A missing key empties the field; anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

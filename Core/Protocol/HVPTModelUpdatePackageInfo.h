#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// The description of a newer client package; `updateType` 1 is a mandatory update.
struct HVPTModelUpdatePackageInfo {
    int32_t updateType = 0;  // 1 mandatory, else optional
    Text osName;
    Text osVersion;
    Text platformVendor;
    Text platformModel;
    Text versionMajor;
    Text versionMin;
    Text packageUrl;
    Text packageDesc;

    // Every number, and every text and nested model that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// Which parts of one organisation changed on the service since a given time (non-zero: changed).
struct HVModelOrgModifyStatus {
    Number orgID;
    Number isEntityModified;
    Number isStructModified;
    Number isMemberModified;

    // A missing key empties the field; anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// The description of a stored file.
struct HVPTModelResourceInfo {
    Text type;    // "mimeType"
    Text resID;   // "resourceId"
    Text resUrl;  // "uri"
    Text fileName;
    Number size;
    Number createTime;
    Number modifyTime;

    // Each value that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field. The numbers are read
    // only from JSON numbers.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelResourceInfo.h"

namespace quenta {

// A stored file under a name of its own.
struct HVPTModelNamedResInfo {
    Text name;
    std::shared_ptr<HVPTModelResourceInfo> resInfo = std::make_shared<HVPTModelResourceInfo>();  // "resourceInfo"

    // Each value that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

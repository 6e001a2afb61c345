#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelClientInfo.h"

namespace quenta {

// A signed-in client: its login name and client description.
struct HVPTModelClientOnlineInfo {
    Text loginName;
    std::shared_ptr<HVPTModelClientInfo> clientInfo = std::make_shared<HVPTModelClientInfo>();

    // Each value that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// The address of a server.
struct HVPTModelServerInfo {
    Text serverIP;  // "serverIp"
    int32_t serverPort = 0;

    // Every number, and every text and nested model that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// The description of the client that sign-in and account requests carry under "clientInfo".
struct HVPTModelClientInfo {
    // The body compression the client understands (gzip).
    static constexpr int32_t kCompressTypeGzip = 3;

    // Asks the device afresh for its identifier, system name and version and model, and takes the
    // version texts, client type, vendor and screen size from ClientIdentity.
    HVPTModelClientInfo();

    Text clientNativedID;  // "clientNativeId"
    int32_t clientType = 0;
    Text osName;
    Text osVertion;  // "osVersion"
    Text platformVendor;
    Text platformModel;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    Text versionMajor;
    Text versionMin;
    int32_t compressType = 0;

    // Every text that is set and every number.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

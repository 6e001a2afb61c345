#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelPhotoInfo.h"

namespace quenta {

// One change of a card photo in the head-photo synchronisation.
struct HVPTModelSyncPhotoInfoCmd {
    int32_t action = 0;  // 0 add, 1 delete, 2 update, 3 (service only) as update

    int64_t serverID = 0;                                                                        // "serverRecId"
    std::shared_ptr<HVPTModelPhotoInfo> syncPhotoInfo = std::make_shared<HVPTModelPhotoInfo>();  // "photoInfo"

    // The head, then the record's packed form under "photoInfo" when there is a record.
    nlohmann::json packJsonData() const;
    // The head and the record; without an object under "photoInfo" the record becomes null.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

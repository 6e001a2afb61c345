#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelGroup.h"

namespace quenta {

// One change of a contact group in the contact-group synchronisation.
struct HVPTModelSyncGroupCmd {
    int32_t action = 0;       // 0 add, 1 delete, 2 update, 3 (service only) as update
    int64_t clientRecID = 0;  // "clientRecId"
    int64_t serverRecID = 0;  // "serverRecId"
    std::shared_ptr<HVPTModelGroup> group = std::make_shared<HVPTModelGroup>();  // "group"

    // The head, then the record's packed form under "group" when there is a record.
    nlohmann::json packJsonData() const;
    // The head and the record; without an object under "group" the record becomes null.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

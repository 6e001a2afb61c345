#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelMessageGroup.h"

namespace quenta {

// One change of a conversation group in the group synchronisation.
struct HVPTModelSyncConversationGroupCmd {
    int32_t action = 0;       // 0 add, 1 delete, 2 update, 3 (service only) as update
    int64_t clientRecID = 0;  // not carried
    int64_t serverRecID = 0;  // "serverRecId"
    std::shared_ptr<HVModelMessageGroup> conversationGroup = std::make_shared<HVModelMessageGroup>();  // "qun"

    // The head, then the record's packed form under "qun" when there is a record.
    nlohmann::json packJsonData() const;
    // The head and the record; without an object under "qun" the record becomes null.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

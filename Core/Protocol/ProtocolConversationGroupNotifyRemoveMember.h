#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 9204: members were removed from a group.
class ProtocolConversationGroupNotifyRemoveMember : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9204;

    ProtocolConversationGroupNotifyRemoveMember() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    int64_t converGroupID = 0;                // "qunId"
    std::optional<std::string> loginName;     // "sourceLoginName": who removed them
    std::vector<std::string> removedMobiles;  // empty when absent

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

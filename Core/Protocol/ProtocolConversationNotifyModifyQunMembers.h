#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 9208: several members of a group changed.
class ProtocolConversationNotifyModifyQunMembers : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9208;

    ProtocolConversationNotifyModifyQunMembers() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    int64_t converGroupID = 0;  // "qunId"
    // "qunMembers", each carrying the group; empty when absent.
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> converGroupMembers;

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 9207: one member of a group changed.
class ProtocolConversationNotifyModifyQunMember : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9207;

    ProtocolConversationNotifyModifyQunMember() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    int64_t converGroupID = 0;  // "qunId"
    // Filled from "qunMember" (keeps its values when absent), then given the group.
    std::shared_ptr<HVModelMessageGroupMember> converGroupMember = std::make_shared<HVModelMessageGroupMember>();

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

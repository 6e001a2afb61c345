#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 9205: a group changed (also read with ProtocolConversationGroupUpdate, whose reply
// carries the group under the same key).
class ProtocolConversationGroupNotifyUpdate : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9205;

    ProtocolConversationGroupNotifyUpdate() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    // Filled from "qun" (keeps its values when absent).
    std::shared_ptr<HVModelMessageGroup> converGroup = std::make_shared<HVModelMessageGroup>();

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

#pragma once

#include <cstdint>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 9206: a group was dismissed.
class ProtocolConversationNotifyDismiss : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9206;

    ProtocolConversationNotifyDismiss() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    int64_t converGroupID = 0;  // "qunId"

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

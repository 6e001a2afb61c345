#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 5202: a batch of new messages.
class ProtocolNotifyInstantMessages : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5202;

    ProtocolNotifyInstantMessages() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    // "userMessages"; empty when absent.
    std::vector<std::shared_ptr<HVModelMessage>> userMessageList;

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

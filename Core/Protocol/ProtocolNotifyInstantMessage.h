#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/HVModelMessage.h"
#include "Core/Protocol/HVPTModelContactInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 5201: one new message.
class ProtocolNotifyInstantMessage : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5201;

    ProtocolNotifyInstantMessage() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    // Push: filled from "userMessage" (unchanged when absent); "mute" 0 when absent.
    std::shared_ptr<HVModelMessage> userMessage = std::make_shared<HVModelMessage>();
    uint32_t mute = 0;
    // Acknowledgement only.
    std::shared_ptr<HVPTModelContactInfo> contactInfo;
    int64_t userMsgID = 0;

    // The acknowledgement (never sent): "stateCode" and "userMessageId" always; "sessionId",
    // "stateDesc" and "contactInfo" when set.
    void pack() override;
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Core/Protocol/HVPTModelContactInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 5101: sends one message to a person or a group conversation.
class ProtocolSendInstantMessage : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5101;

    ProtocolSendInstantMessage();

    // Request: the stored message to send, written as its record dictionary.
    std::shared_ptr<HVModelMessage> userMessage = std::make_shared<HVModelMessage>();
    // Reply, read whatever the state code: one result per recipient, the service's time and id of
    // the stored message (0 when absent).
    std::vector<std::shared_ptr<HVPTModelContactInfo>> contactInfoArray;
    int64_t serverTime = 0;
    int64_t userMsgID = 0;

    // {"sessionId", "userMessage"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

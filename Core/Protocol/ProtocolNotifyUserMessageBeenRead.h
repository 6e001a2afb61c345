#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 5203: a message the user sent was read.
class ProtocolNotifyUserMessageBeenRead : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5203;

    ProtocolNotifyUserMessageBeenRead() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    int64_t userMsgServerID = 0;               // "userMessageId"; 0 when absent
    std::optional<std::string> msgFromMobile;  // "mobile"

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

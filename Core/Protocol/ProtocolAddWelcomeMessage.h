#pragma once

#include <cstdint>
#include <optional>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9113: adds a message to a group's welcome messages. The reply is the state only.
class ProtocolAddWelcomeMessage : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9113;

    ProtocolAddWelcomeMessage();

    std::optional<int64_t> messageId;  // the message's server identifier
    int64_t qunId = 0;

    // "qunId" always; "sessionId" and "messageId" when set.
    void pack() override;
    // An absent "stateDesc" reads as "".
    void parseBody(const nlohmann::json* body) override;

protected:
    explicit ProtocolAddWelcomeMessage(uint32_t code);
};

}  // namespace quenta

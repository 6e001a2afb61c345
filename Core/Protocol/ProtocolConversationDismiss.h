#pragma once

#include <cstdint>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9106: dismisses a group.
class ProtocolConversationDismiss : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9106;

    ProtocolConversationDismiss();

    // Request, and reply "qunId" read whatever the state code (0 when absent).
    int64_t converGroupID = 0;

    // "qunId" always, "sessionId" when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

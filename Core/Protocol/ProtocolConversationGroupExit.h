#pragma once

#include <cstdint>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9103: the user leaves a group. The reply is the state only.
class ProtocolConversationGroupExit : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9103;

    ProtocolConversationGroupExit();

    int64_t converGroupID = 0;  // "qunId"

    // "qunId" always, "sessionId" when set.
    void pack() override;
};

}  // namespace quenta

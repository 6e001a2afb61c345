#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9108: changes one member's record in a group. The reply is the state only.
class ProtocolConversationModifyQunMember : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9108;

    ProtocolConversationModifyQunMember();

    int64_t converGroupID = 0;                                     // "qunId": the member's group
    std::shared_ptr<HVModelMessageGroupMember> converGroupMember;  // "qunMember"

    // "qunId" always; "sessionId" and "qunMember" when set.
    void pack() override;
};

}  // namespace quenta

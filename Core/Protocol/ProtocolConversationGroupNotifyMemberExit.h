#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 9203: members left a group.
class ProtocolConversationGroupNotifyMemberExit : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9203;

    ProtocolConversationGroupNotifyMemberExit() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    int64_t converGroupID = 0;            // "qunId"
    std::vector<std::string> loginNames;  // empty when absent

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

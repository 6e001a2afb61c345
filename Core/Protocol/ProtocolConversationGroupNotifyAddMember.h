#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push 9202: members were added to a group.
class ProtocolConversationGroupNotifyAddMember : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9202;

    ProtocolConversationGroupNotifyAddMember() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

    int64_t converGroupID = 0;                    // "qunId"
    std::optional<std::string> invitedLoginName;  // "inviterLoginName": who invited them
    // "qunMembers", each carrying the group; empty when absent.
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> groupMemberList;

    // The acknowledgement (never sent).
    void pack() override { packAcknowledgement(); }
    // Reads no state: stateCode() stays 0.
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

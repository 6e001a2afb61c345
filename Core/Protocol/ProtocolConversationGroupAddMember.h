#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9102: adds members to a group.
class ProtocolConversationGroupAddMember : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9102;

    ProtocolConversationGroupAddMember();

    int64_t converGroupID = 0;  // "qunId"
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> qunMembers;
    // Reply, read only when the state code is 0: "qunId" and the added members, each carrying it.
    int64_t resConverGroupID = 0;
    std::optional<std::vector<std::shared_ptr<HVModelMessageGroupMember>>> resNewGroupMemberList;

    // "qunId" and "qunMembers" (an array, possibly empty) always; "sessionId" when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

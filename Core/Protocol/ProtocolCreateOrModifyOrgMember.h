#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14111: creates or changes a member and places it under structure nodes. The
// reply is read whatever the state code.
// Result keys: "orgMember", "orgStructList".
class ProtocolCreateOrModifyOrgMember : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14111;

    ProtocolCreateOrModifyOrgMember();

    std::optional<int64_t> action;                         // 0 create, 1 modify
    std::shared_ptr<HVModelOrganizationMember> orgMember;  // request: the member; reply: the member as stored
    std::optional<std::vector<int64_t>> parentIdList;      // the nodes the member is placed under
    // Reply: the member's entry nodes; never sent.
    std::optional<std::vector<std::shared_ptr<HVModelOrganizationStruct>>> orgStructList;

    // {"sessionId", "action", "orgMember", "parentIdList"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

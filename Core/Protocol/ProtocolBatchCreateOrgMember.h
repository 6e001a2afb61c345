#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14121: creates several members under structure nodes. Its results stay in its
// fields: the result dictionary holds the state only.
class ProtocolBatchCreateOrgMember : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14121;

    ProtocolBatchCreateOrgMember();

    std::optional<std::vector<int64_t>> parentIdList;
    // Request: the new members; reply: the members created.
    std::optional<std::vector<std::shared_ptr<HVModelOrganizationMember>>> orgMemberList;
    std::optional<std::vector<std::shared_ptr<HVModelOrganizationStruct>>> orgStructList;  // reply

    // {"sessionId", "orgMemberList", "parentIdList"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

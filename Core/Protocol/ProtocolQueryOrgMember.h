#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14105: one page of the members of changed organisations.
// Result keys: "orgMembers".
class ProtocolQueryOrgMember : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14105;

    ProtocolQueryOrgMember();

    std::optional<std::vector<int64_t>> orgIds;
    std::optional<int64_t> count;  // page size
    // The greatest member identifier received so far; absent on the first page.
    std::optional<int64_t> maxOrgMemberId;
    // Reply, in the reply's order.
    std::optional<std::vector<std::shared_ptr<HVModelOrganizationMember>>> orgMembers;

    // {"sessionId", "orgIds", "count", "maxOrgMemberId"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

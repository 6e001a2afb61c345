#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14104: one page of the structure nodes of changed organisations.
// Result keys: "orgStructs".
class ProtocolQueryOrgStruct : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14104;

    ProtocolQueryOrgStruct();

    std::optional<std::vector<int64_t>> orgIds;
    std::optional<int64_t> count;  // page size
    // The greatest node identifier received so far; absent on the first page.
    std::optional<int64_t> maxOrgStructId;
    // Reply, in the reply's order.
    std::optional<std::vector<std::shared_ptr<HVModelOrganizationStruct>>> orgStructs;

    // {"sessionId", "orgIds", "count", "maxOrgStructId"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

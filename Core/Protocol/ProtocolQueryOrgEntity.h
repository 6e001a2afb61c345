#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14103: the organisations whose entity changed.
// Result keys: "orgEntitys".
class ProtocolQueryOrgEntity : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14103;

    ProtocolQueryOrgEntity();

    std::optional<std::vector<int64_t>> orgIds;
    std::optional<int64_t> lastQueryTime;                                        // as for 14102
    std::optional<std::vector<std::shared_ptr<HVModelOrganizaion>>> orgEntitys;  // reply

    // {"sessionId", "orgIds", "lastQueryTime"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14107: the organisations in which the user has privileges.
// Result keys: "orgEntitys".
class ProtocolQueryMyPrivilegeOrg : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14107;

    ProtocolQueryMyPrivilegeOrg();

    std::optional<std::vector<std::shared_ptr<HVModelOrganizaion>>> orgEntitys;  // reply

    // {"sessionId"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14101: registers an organisation with its first structure and members.
// Result keys: "orgEntity", "orgMembers", "orgStructs".
class ProtocolApplyOrg : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14101;

    ProtocolApplyOrg();

    std::shared_ptr<HVModelOrganizaion> orgEntity;  // request: the new organisation; reply: the one created
    std::optional<std::string> adminPassword;       // the administrator password, already in its protected form
    std::optional<std::vector<std::shared_ptr<HVModelOrganizationStruct>>> orgStructs;  // reply
    std::optional<std::vector<std::shared_ptr<HVModelOrganizationMember>>> orgMembers;  // reply

    // {"sessionId", "orgEntity", "adminPassword"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

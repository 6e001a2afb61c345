#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14124: changes an organisation's entity.
// Result keys: "orgEntity".
class ProtocolModifyOrg : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14124;

    ProtocolModifyOrg();

    std::shared_ptr<HVModelOrganizaion> orgEntity;  // request: the changed organisation; reply: as stored

    // {"sessionId", "orgEntity"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

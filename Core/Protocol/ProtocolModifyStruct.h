#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14109: changes a structure node.
// Result keys: "orgStruct".
class ProtocolModifyStruct : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14109;

    ProtocolModifyStruct();

    // Request: the changed node; reply: the node as stored.
    std::shared_ptr<HVModelOrganizationStruct> orgStruct;

    // {"sessionId", "orgStruct"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

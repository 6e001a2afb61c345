#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14108: creates a structure node.
// Result keys: "orgStruct".
class ProtocolCreateOrgStruct : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14108;

    ProtocolCreateOrgStruct();

    std::optional<int64_t> parentId;  // the parent node
    std::optional<int64_t> orgId;
    std::optional<std::string> name;
    std::optional<int64_t> seq;                            // position among the siblings
    std::shared_ptr<HVModelOrganizationStruct> orgStruct;  // reply: the node created

    // {"sessionId", "name", "parentId", "orgId", "seq"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

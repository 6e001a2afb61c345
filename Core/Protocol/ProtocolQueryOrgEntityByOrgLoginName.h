#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14106: looks up organisation accounts by login name.
// Result keys: "orgEntitys".
class ProtocolQueryOrgEntityByOrgLoginName : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14106;

    ProtocolQueryOrgEntityByOrgLoginName();

    std::optional<std::vector<std::string>> loginNames;
    // Reply "orgAdmins": the accounts with their organisations.
    std::optional<std::vector<std::shared_ptr<HVModelOrgAdmin>>> orgEntitys;

    // {"sessionId", "loginNames"}, each when set.
    void pack() override;

protected:
    void readReply(nlohmann::json& reply) override;
};

}  // namespace quenta

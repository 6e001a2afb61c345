#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9112: the members of a group with the given mobile numbers.
class ProtocalQueryQunMembers : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9112;

    ProtocalQueryQunMembers();

    // The group; set it on the instance that reads the reply too, since the members carry it.
    int64_t qunId = 0;
    std::optional<std::vector<std::string>> mobiles;
    // Reply, read only when the state code is 0 ("qunMembers").
    std::optional<std::vector<std::shared_ptr<HVModelMessageGroupMember>>> qunMembers;

    // "qunId" always; "sessionId" and "mobiles" when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

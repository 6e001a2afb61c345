#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9111: the members of a group who have no client.
class ProtocolQueryNoCLientMembers : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9111;

    ProtocolQueryNoCLientMembers();

    // The group; set it on the instance that reads the reply too, since the members carry it.
    int64_t qunId = 0;
    // Reply, read only when the state code is 0 ("qunMembers").
    std::optional<std::vector<std::shared_ptr<HVModelMessageGroupMember>>> qunMembers;

    // "qunId" always, "sessionId" when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

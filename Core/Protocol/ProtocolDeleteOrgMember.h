#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14112: deletes members. The reply is the state only.
class ProtocolDeleteOrgMember : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14112;

    ProtocolDeleteOrgMember();

    std::optional<int64_t> orgId;
    std::optional<std::vector<int64_t>> orgMemberIdList;

    // {"sessionId", "orgId", "orgMemberIdList"}, each when set.
    void pack() override;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14110: deletes structure nodes. The reply is the state only.
class ProtocolDeleteStruct : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14110;

    ProtocolDeleteStruct();

    std::optional<int64_t> orgId;
    std::optional<std::vector<int64_t>> orgStructIdList;

    // {"sessionId", "orgId", "orgStructIdList"}, each when set.
    void pack() override;
};

}  // namespace quenta

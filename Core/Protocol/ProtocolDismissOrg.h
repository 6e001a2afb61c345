#pragma once

#include <cstdint>
#include <optional>

#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14123: dismisses an organisation. The reply is the state only.
class ProtocolDismissOrg : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14123;

    ProtocolDismissOrg();

    std::optional<int64_t> orgId;

    // {"sessionId", "orgId"}, each when set.
    void pack() override;
};

}  // namespace quenta

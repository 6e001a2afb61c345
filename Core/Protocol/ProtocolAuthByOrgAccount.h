#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14114: the administrator signs in with the organisation's account. The reply is the
// state only.
class ProtocolAuthByOrgAccount : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14114;

    ProtocolAuthByOrgAccount();

    std::optional<std::string> orgLoginName;
    std::optional<std::string> password;  // already in its protected form
    std::optional<int64_t> orgId;

    // {"sessionId", "orgId", "password", "orgLoginName"}, each when set.
    void pack() override;
};

}  // namespace quenta

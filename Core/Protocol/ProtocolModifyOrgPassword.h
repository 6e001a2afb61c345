#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14122: changes the password of the organisation's account. The reply is the state
// only.
class ProtocolModifyOrgPassword : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14122;

    ProtocolModifyOrgPassword();

    std::optional<int64_t> orgId;
    std::optional<std::string> orgLoginName;
    std::optional<std::string> oldPassword;  // already in its protected form
    std::optional<std::string> password;     // "newPassword": already in its protected form

    // {"sessionId", "orgId", "orgLoginName", "oldPassword", "newPassword"}, each when set.
    void pack() override;
};

}  // namespace quenta

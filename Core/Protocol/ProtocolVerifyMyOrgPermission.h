#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Protocol/ProtocolOrgBase.h"

namespace quenta {

// 14120: whether the user holds a permission in an organisation: state code 0 grants
// it, 13 asks for the organisation account's sign-in (14114) first.
class ProtocolVerifyMyOrgPermission : public ProtocolOrgBase {
public:
    static constexpr uint32_t kCode = 14120;

    ProtocolVerifyMyOrgPermission();

    std::optional<int64_t> orgId;
    std::optional<std::string> permissionCode;  // e.g. "ORG-P-STRUCT-MGR"

    // {"sessionId", "orgId", "permissionCode"}, each when set.
    void pack() override;
};

}  // namespace quenta

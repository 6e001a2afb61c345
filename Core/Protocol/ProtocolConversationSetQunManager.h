#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9110: names a group's managers. The reply is the state only.
class ProtocolConversationSetQunManager : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9110;

    ProtocolConversationSetQunManager();

    int64_t qunId = 0;
    // The login names of the members who manage the group.
    std::optional<std::vector<std::string>> qunMemberLoginNameList;

    // "qunId" always; "sessionId" and "qunMemberLoginNameList" when set.
    void pack() override;
};

}  // namespace quenta

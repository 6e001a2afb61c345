#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9104: removes members from a group. The reply is the state only.
class ProtocolConversationGroupRemoveMember : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9104;

    ProtocolConversationGroupRemoveMember();

    std::optional<int64_t> converGroupID;                    // "qunId"
    std::optional<std::vector<std::string>> removedMobiles;  // "mobiles"

    // {"sessionId", "qunId", "mobiles"}, each when set.
    void pack() override;
};

}  // namespace quenta

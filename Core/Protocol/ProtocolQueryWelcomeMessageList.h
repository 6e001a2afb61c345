#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9115: a group's welcome messages.
class ProtocolQueryWelcomeMessageList : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9115;

    ProtocolQueryWelcomeMessageList();

    int64_t qunId = 0;
    // Reply, read only when the state code is 0 ("userMessageList").
    std::optional<std::vector<std::shared_ptr<HVModelMessage>>> userMessageList;

    // "qunId" always, "sessionId" when set.
    void pack() override;
    // An absent "stateDesc" reads as "".
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

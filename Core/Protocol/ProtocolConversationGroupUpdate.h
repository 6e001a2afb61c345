#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 9105: changes a group's record. The service's push 9205 (the group changed) reads the same way.
class ProtocolConversationGroupUpdate : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 9105;

    ProtocolConversationGroupUpdate();

    // Request: the changed group ("qun"). Reply, read whatever the state code: filled from "qun"
    // (keeps its values when absent).
    std::shared_ptr<HVModelMessageGroup> converGroup = std::make_shared<HVModelMessageGroup>();

    // {"sessionId", "qun"}, each when set.
    void pack() override;
    // An absent "stateDesc" reads as "".
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

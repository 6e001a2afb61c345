#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 5107: counts the messages one member wrote in a group.
class ProtocolCountQunMessageByLoginName : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5107;

    ProtocolCountQunMessageByLoginName();

    int32_t type = 0;  // the message type counted
    std::optional<std::string> dialogID;
    std::optional<std::string> loginName;
    // Reply, read whatever the state code; 0 when absent.
    uint32_t count = 0;

    // "type" always; "sessionId", "dialogId" and "loginName" when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 5103: marks a received message as read.
class ProtocolModifyUserMessageBeenRead : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 5103;

    ProtocolModifyUserMessageBeenRead();

    int64_t userMsgServerID = 0;               // "userMessageId"
    std::optional<std::string> msgFromMobile;  // "mobile": who sent the message

    // {"sessionId", "userMessageId", "mobile"}; "userMessageId" always.
    void pack() override;
};

}  // namespace quenta

#pragma once

#include "Core/Protocol/ProtocolAddWelcomeMessage.h"

namespace quenta {

// 9114: removes a message from a group's welcome messages; otherwise as 9113.
class ProtocolRemoveWelcomeMessage : public ProtocolAddWelcomeMessage {
public:
    static constexpr uint32_t kCode = 9114;

    ProtocolRemoveWelcomeMessage() : ProtocolAddWelcomeMessage(kCode) {}
};

}  // namespace quenta

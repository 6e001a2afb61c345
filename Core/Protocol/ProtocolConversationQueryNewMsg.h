#pragma once

#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"

namespace quenta {

// 5105: pages the history of a conversation forwards from a known message; otherwise as 5104.
class ProtocolConversationQueryNewMsg : public ProtocolConversationQueryPreMsg {
public:
    static constexpr uint32_t kCode = 5105;

    ProtocolConversationQueryNewMsg() : ProtocolConversationQueryPreMsg(kCode) {}
};

}  // namespace quenta

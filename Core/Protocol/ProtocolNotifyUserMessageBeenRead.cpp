/*
 * Reads which sent message was read, and by which mobile.
 */
#include "Core/Protocol/ProtocolNotifyUserMessageBeenRead.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolNotifyUserMessageBeenRead::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    // Stays an empty optional when absent, unlike the id, which falls back to 0.
    msgFromMobile = WireFields::text(push, "mobile");
    userMsgServerID = WireFields::integer(push, "userMessageId").value_or(0);
}

}  // namespace quenta

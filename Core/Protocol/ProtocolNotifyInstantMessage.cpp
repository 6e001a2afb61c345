/*
 * Reads one pushed message into a ready-made record, and can write an acknowledgement that names
 * the message by its id.
 */
#include "Core/Protocol/ProtocolNotifyInstantMessage.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolNotifyInstantMessage::pack() {
    nlohmann::json body = {{"stateCode", stateCode()}, {"userMessageId", userMsgID}};
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "stateDesc", stateDesc());
    BodyFields::put(body, "contactInfo", contactInfo);
    packBody(std::move(body));
}

void ProtocolNotifyInstantMessage::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    // Fills the record the message already holds instead of building a list.
    BodyReading::fill(userMessage, push, "userMessage");
    // The cast keeps the low 32 bits: -1 would become 4294967295.
    mute = static_cast<uint32_t>(WireFields::integer(push, "mute").value_or(0));
}

}  // namespace quenta

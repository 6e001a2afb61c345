/*
 * Sends one message within a session and reads back the service's time, the id it gave and the
 * per-recipient results.
 */
#include "Core/Protocol/ProtocolSendInstantMessage.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSendInstantMessage::ProtocolSendInstantMessage() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolSendInstantMessage::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "userMessage", userMessage);
    packBody(std::move(body));
}

void ProtocolSendInstantMessage::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // A reply without the key gives 0, and the assignment replaces any earlier value, so 0 can't
    // be told from a time that was sent as 0.
    serverTime = WireFields::integer(reply, "serverTime").value_or(0);
    userMsgID = WireFields::integer(reply, "userMessageId").value_or(0);
    contactInfoArray = WireFields::models<HVPTModelContactInfo>(reply, "contactInfos");
}

}  // namespace quenta

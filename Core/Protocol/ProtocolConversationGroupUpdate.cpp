/*
 * Sends a changed group and fills the same converGroup from the reply, so after a reply without
 * "qun" it still holds what was sent.
 */
#include "Core/Protocol/ProtocolConversationGroupUpdate.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolConversationGroupUpdate::ProtocolConversationGroupUpdate()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationGroupUpdate::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "qun", converGroup);
    packBody(std::move(body));
}

void ProtocolConversationGroupUpdate::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    // Runs after the base parse so that it replaces only a description the reply did not give.
    if (!stateDesc()) setStateDesc(std::string());
    const auto& reply = WireFields::objectOrEmpty(body);
    BodyReading::fill(converGroup, reply, "qun");
}

}  // namespace quenta

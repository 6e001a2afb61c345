/*
 * Asks to dismiss a group, using one field for the id sent and the id received.
 */
#include "Core/Protocol/ProtocolConversationDismiss.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolConversationDismiss::ProtocolConversationDismiss()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationDismiss::pack() {
    nlohmann::json body = {{"qunId", converGroupID}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

void ProtocolConversationDismiss::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // Not tied to the state code: after sending 42, a reply without "qunId" leaves 0 here.
    converGroupID = WireFields::integer(reply, "qunId").value_or(0);
}

}  // namespace quenta

/*
 * Requests a page of one member's messages in a group and reads the list of a successful reply.
 */
#include "Core/Protocol/ProtocolQueryPreQunMessageByLoginName.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryPreQunMessageByLoginName::ProtocolQueryPreQunMessageByLoginName()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryPreQunMessageByLoginName::pack() {
    nlohmann::json body = {{"count", count}, {"type", type}};
    BodyFields::put(body, "sessionId", sessionID());
    // A plain integer cannot be unset, so 0 marks no starting point and the key is left out: 0
    // sends no "userMessageId", 75 sends 75. By contrast, count and type are sent even when 0.
    if (userMessageId != 0) body["userMessageId"] = userMessageId;
    BodyFields::put(body, "loginName", loginName);
    BodyFields::put(body, "dialogId", dialogID);
    packBody(std::move(body));
}

void ProtocolQueryPreQunMessageByLoginName::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    if (stateCode() == 0) userMsgList = WireFields::models<HVModelMessage>(reply, "userMessages");
}

}  // namespace quenta

/*
 * Asks how many messages of one type a login name wrote in a dialog, and reads the number back
 * without looking at the state code.
 */
#include "Core/Protocol/ProtocolCountQunMessageByLoginName.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCountQunMessageByLoginName::ProtocolCountQunMessageByLoginName()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolCountQunMessageByLoginName::pack() {
    nlohmann::json body = {{"type", type}};
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "dialogId", dialogID);
    BodyFields::put(body, "loginName", loginName);
    packBody(std::move(body));
}

void ProtocolCountQunMessageByLoginName::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // The value is read as 64 bits and keeps its low 32: 12 stays 12, and 4294967296 becomes 0.
    count = static_cast<uint32_t>(WireFields::integer(reply, "count").value_or(0));
}

}  // namespace quenta

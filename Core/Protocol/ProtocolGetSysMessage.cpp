#include "Core/Protocol/ProtocolGetSysMessage.h"

#include "Core/Network/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolGetSysMessage::ProtocolGetSysMessage() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolGetSysMessage::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

void ProtocolGetSysMessage::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    sysMsgArray_ = WireFields::models<HVModelSysMessage>(reply, "sysMessages");
}

}  // namespace quenta

#include "Core/Protocol/ProtocolNotifySysMessage.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifySysMessage::ProtocolNotifySysMessage() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

void ProtocolNotifySysMessage::pack() { packAcknowledgement(); }

void ProtocolNotifySysMessage::parseBody(const nlohmann::json* body) {
    const nlohmann::json& push = WireFields::objectOrEmpty(body);
    sysMsgArray_ = WireFields::models<HVModelSysMessage>(push, "sysMessages");
}

}  // namespace quenta

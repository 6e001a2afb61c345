/*
 * Binds the system message push to its command code and hands the reading of the body to the
 * shared base.
 */
#include "Core/Protocol/ProtocolNotifySysMessage.h"

namespace quenta {

ProtocolNotifySysMessage::ProtocolNotifySysMessage() : ProtocolSysMessagesBase(kCode, kActionAcknowledgement) {}

void ProtocolNotifySysMessage::pack() { packAcknowledgement(); }

void ProtocolNotifySysMessage::parseBody(const nlohmann::json* body) { readSysMessages(body); }

}  // namespace quenta

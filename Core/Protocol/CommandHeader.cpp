/*
 * Writes a command code and an action into the message's own package header, in place, so a later
 * call on the same message replaces both.
 */
#include "Core/Protocol/CommandHeader.h"

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta::CommandHeader {

void initRequest(ProtocolBase& message, uint32_t code) {
    message.packageHeader().ptclModelType = code;
    message.packageHeader().msgAction = PackageHeader::kActionRequest;
}

void initPush(ProtocolBase& message, uint32_t code) {
    message.packageHeader().ptclModelType = code;
    message.packageHeader().msgAction = ProtocolSessionBase::kActionAcknowledgement;
}

}  // namespace quenta::CommandHeader

#include "Core/Protocol/CommandHeader.h"

#include "Core/Network/Sequencer.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta::CommandHeader {

void takeSequenceNumber(ProtocolBase& message) { message.setHeaderSeq(Sequencer::getInstance().getSeq()); }

void initRequest(ProtocolBase& message, uint32_t code) {
    message.packageHeader().ptclModelType = code;
    message.packageHeader().msgAction = PackageHeader::kActionRequest;
    takeSequenceNumber(message);
}

void initPush(ProtocolBase& message, uint32_t code) {
    message.packageHeader().ptclModelType = code;
    message.packageHeader().msgAction = ProtocolSessionBase::kActionAcknowledgement;
}

}  // namespace quenta::CommandHeader

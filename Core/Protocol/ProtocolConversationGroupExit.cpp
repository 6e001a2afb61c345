#include "Core/Protocol/ProtocolConversationGroupExit.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolConversationGroupExit::ProtocolConversationGroupExit()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {
    CommandHeader::takeSequenceNumber(*this);
}

void ProtocolConversationGroupExit::pack() {
    nlohmann::json body = {{"qunId", converGroupID}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

}  // namespace quenta

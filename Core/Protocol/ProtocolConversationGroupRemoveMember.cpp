#include "Core/Protocol/ProtocolConversationGroupRemoveMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolConversationGroupRemoveMember::ProtocolConversationGroupRemoveMember()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {
    CommandHeader::takeSequenceNumber(*this);
}

void ProtocolConversationGroupRemoveMember::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "qunId", converGroupID);
    BodyFields::put(body, "mobiles", removedMobiles);
    packBody(std::move(body));
}

}  // namespace quenta

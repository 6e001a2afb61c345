/*
 * Packs the request that removes members from a group.
 */
#include "Core/Protocol/ProtocolConversationGroupRemoveMember.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolConversationGroupRemoveMember::ProtocolConversationGroupRemoveMember()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationGroupRemoveMember::pack() {
    // Starts as an object because all three values are optional: a default json is null, and with
    // none set it would stay null instead of {}.
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "qunId", converGroupID);
    BodyFields::put(body, "mobiles", removedMobiles);
    packBody(std::move(body));
}

}  // namespace quenta

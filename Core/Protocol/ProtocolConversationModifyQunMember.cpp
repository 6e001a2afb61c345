/*
 * Packs one member's changed record together with the id of its group.
 */
#include "Core/Protocol/ProtocolConversationModifyQunMember.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolConversationModifyQunMember::ProtocolConversationModifyQunMember()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationModifyQunMember::pack() {
    nlohmann::json body = {{"qunId", converGroupID}};
    BodyFields::put(body, "sessionId", sessionID());
    // The pointer starts null, so the key is sent only once the caller has assigned a member.
    BodyFields::put(body, "qunMember", converGroupMember);
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Unpacks a push about added members into the group id, the inviter and the member list.
 */
#include "Core/Protocol/ProtocolConversationGroupNotifyAddMember.h"

#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolConversationGroupNotifyAddMember::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    converGroupID = WireFields::integer(push, "qunId").value_or(0);
    invitedLoginName = WireFields::text(push, "inviterLoginName");
    // Needs converGroupID read first, as that id is handed on to the members; without "qunId" they
    // get 0.
    groupMemberList = BodyReading::groupMembers(push, "qunMembers", converGroupID);
}

}  // namespace quenta

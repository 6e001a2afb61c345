/*
 * Sends members to add to a group and reads the reply into separate res fields, so the request's
 * id and list stay intact.
 */
#include "Core/Protocol/ProtocolConversationGroupAddMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolConversationGroupAddMember::ProtocolConversationGroupAddMember()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationGroupAddMember::pack() {
    nlohmann::json body = {{"qunId", converGroupID}, {"qunMembers", WireFields::packed(qunMembers)}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

void ProtocolConversationGroupAddMember::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // On failure the res fields keep their earlier values.
    if (stateCode() != 0) return;
    // Read before the members, which are built with this id; without "qunId" they get 0.
    resConverGroupID = WireFields::integer(reply, "qunId").value_or(0);
    resNewGroupMemberList = BodyReading::groupMembers(reply, "qunMembers", resConverGroupID);
}

}  // namespace quenta

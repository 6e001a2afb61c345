/*
 * Reads one changed member from a push and ties it to its group.
 */
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMember.h"

#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolConversationNotifyModifyQunMember::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    converGroupID = WireFields::integer(push, "qunId").value_or(0);
    BodyReading::fill(converGroupMember, push, "qunMember");
    // Set after the fill, so the push's own "qunId" wins over any group the record held.
    converGroupMember->setGroupID(converGroupID);
}

}  // namespace quenta

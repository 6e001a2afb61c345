/*
 * Unpacks a push into the group's id and login names; a missing "qunId" gives 0, not an earlier
 * push's id.
 */
#include "Core/Protocol/ProtocolConversationGroupNotifyMemberExit.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolConversationGroupNotifyMemberExit::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    converGroupID = WireFields::integer(push, "qunId").value_or(0);
    loginNames = WireFields::texts(push, "loginNames");
}

}  // namespace quenta

/*
 * Reads a push about several changed members; the group id is parsed first because the member list
 * is built with it.
 */
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMembers.h"

#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolConversationNotifyModifyQunMembers::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    converGroupID = WireFields::integer(push, "qunId").value_or(0);
    converGroupMembers = BodyReading::groupMembers(push, "qunMembers", converGroupID);
}

}  // namespace quenta

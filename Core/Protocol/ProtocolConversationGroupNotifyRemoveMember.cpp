/*
 * Unpacks a push about removed members; each parse assigns all three fields, so no value from an
 * earlier push stays behind.
 */
#include "Core/Protocol/ProtocolConversationGroupNotifyRemoveMember.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolConversationGroupNotifyRemoveMember::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    converGroupID = WireFields::integer(push, "qunId").value_or(0);
    removedMobiles = WireFields::texts(push, "removedMobiles");
    loginName = WireFields::text(push, "sourceLoginName");
}

}  // namespace quenta

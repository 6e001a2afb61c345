/*
 * Reads the id of the dismissed group from a push; 0 means the push named none.
 */
#include "Core/Protocol/ProtocolConversationNotifyDismiss.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolConversationNotifyDismiss::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    converGroupID = WireFields::integer(push, "qunId").value_or(0);
}

}  // namespace quenta

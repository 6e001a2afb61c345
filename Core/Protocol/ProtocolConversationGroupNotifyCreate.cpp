/*
 * Reads the group a push carries under "qun" into converGroup, without running the base class's
 * parsing.
 */
#include "Core/Protocol/ProtocolConversationGroupNotifyCreate.h"

#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolConversationGroupNotifyCreate::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    BodyReading::fill(converGroup, push, "qun");
}

}  // namespace quenta

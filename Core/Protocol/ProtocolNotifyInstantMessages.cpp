/*
 * Reads a batch push into message records, replacing the whole list on each parse instead of
 * appending.
 */
#include "Core/Protocol/ProtocolNotifyInstantMessages.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolNotifyInstantMessages::parseBody(const nlohmann::json* body) {
    const auto& push = WireFields::objectOrEmpty(body);
    userMessageList = WireFields::models<HVModelMessage>(push, "userMessages");
}

}  // namespace quenta

/*
 * Reads a push of online states into records that the consumer fetches through the getter.
 */
#include "Core/Protocol/ProtocolNotifyOnlineStatus.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifyOnlineStatus::ProtocolNotifyOnlineStatus() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

void ProtocolNotifyOnlineStatus::pack() { packAcknowledgement(); }

void ProtocolNotifyOnlineStatus::parseBody(const nlohmann::json* body) {
    const nlohmann::json& push = WireFields::objectOrEmpty(body);
    // Replaces the list, so it describes the latest push and not a running total.
    contactOnlineStatusArray_ = WireFields::models<HVPTModelContactOnlineStatus>(push, "onlineStatus");
}

}  // namespace quenta

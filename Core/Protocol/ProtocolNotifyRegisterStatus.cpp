/*
 * Reads the two mobile lists of a registration push, one for numbers gained and one for numbers
 * lost.
 */
#include "Core/Protocol/ProtocolNotifyRegisterStatus.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifyRegisterStatus::ProtocolNotifyRegisterStatus() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

void ProtocolNotifyRegisterStatus::pack() { packAcknowledgement(); }

void ProtocolNotifyRegisterStatus::parseBody(const nlohmann::json* body) {
    const nlohmann::json& push = WireFields::objectOrEmpty(body);
    // Each list is replaced on its own: a push with one key leaves the other list empty.
    registeredMobiles_ = WireFields::texts(push, "registeredMobiles");
    deregisteredMobiles_ = WireFields::texts(push, "deregisteredMobiles");
}

}  // namespace quenta

/*
 * Reads the flag of a contact synchronisation push and stores it; the synchronisation itself is
 * started elsewhere.
 */
#include "Core/Protocol/ProtocolNotifySetContactSynchFlag.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifySetContactSynchFlag::ProtocolNotifySetContactSynchFlag()
    : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

void ProtocolNotifySetContactSynchFlag::pack() { packAcknowledgement(); }

void ProtocolNotifySetContactSynchFlag::parseBody(const nlohmann::json* body) {
    const nlohmann::json& push = WireFields::objectOrEmpty(body);
    // 0 stands both for a missing flag and for one sent as 0.
    contactSynchFlag_ = WireFields::uint32OrZero(push, "contactSynchFlag");
}

}  // namespace quenta

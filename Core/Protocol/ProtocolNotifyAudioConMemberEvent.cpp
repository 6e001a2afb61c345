/*
 * Turns the body of a conference member push into typed fields, and can write the acknowledgement
 * from the result dictionary of the base class.
 */
#include "Core/Protocol/ProtocolNotifyAudioConMemberEvent.h"

#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifyAudioConMemberEvent::ProtocolNotifyAudioConMemberEvent() { CommandHeader::initPush(*this, kCode); }

void ProtocolNotifyAudioConMemberEvent::pack() {
    // Merged before the base packs, since the base call finishes the packet.
    genBody().update(getResultDict());
    ProtocolBaseEx::pack();
}

void ProtocolNotifyAudioConMemberEvent::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    const auto& push = WireFields::objectOrEmpty(body);
    // An absent field becomes an empty optional, never 0.
    conId = WireFields::integer(push, "conId");
    memberId = WireFields::integer(push, "memberId");
    name = WireFields::text(push, "name");
    phoneNumber = WireFields::text(push, "phoneNumber");
    event = WireFields::text(push, "event");
}

}  // namespace quenta

/*
 * Reads the conference id and event name of a push, and packs the result fields as its
 * acknowledgement.
 */
#include "Core/Protocol/ProtocolNotifyAudioConEvent.h"

#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifyAudioConEvent::ProtocolNotifyAudioConEvent() { CommandHeader::initPush(*this, kCode); }

void ProtocolNotifyAudioConEvent::pack() {
    // Merges into the body, so a key already there with the same name is overwritten.
    genBody().update(getResultDict());
    ProtocolBaseEx::pack();
}

void ProtocolNotifyAudioConEvent::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    const auto& push = WireFields::objectOrEmpty(body);
    conId = WireFields::integer(push, "conId");
    // Kept as received, without comparing it to the known event constants.
    event = WireFields::text(push, "event");
}

}  // namespace quenta

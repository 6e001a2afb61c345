/*
 * Requests one conference by its id and reads the answer into a single record.
 */
#include "Core/Protocol/ProtocolQueryAudioConById.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryAudioConById::ProtocolQueryAudioConById() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryAudioConById::pack() {
    // Has to be in the general body before the base packs it.
    BodyFields::put(genBody(), "conId", conId);
    ProtocolBaseEx::pack();
}

void ProtocolQueryAudioConById::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Assigns a new pointer, so a holder of the earlier record keeps that one.
    audioCon = BodyReading::record<HVModelAudioConference>(WireFields::objectOrEmpty(body), "audioCon");
}

}  // namespace quenta

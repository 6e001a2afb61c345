/*
 * Requests a page of conferences older than a given one and reads the list from the reply.
 */
#include "Core/Protocol/ProtocolQueryPreAudioCons.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryPreAudioCons::ProtocolQueryPreAudioCons() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryPreAudioCons::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "conId", conId);
    BodyFields::put(body, "count", count);
    ProtocolBaseEx::pack();
}

void ProtocolQueryPreAudioCons::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Assigned without a status check, so an empty list can mean a failure as well as the last
    // page; stateCode() tells them apart.
    audioConList = WireFields::models<HVModelAudioConference>(WireFields::objectOrEmpty(body), "audioConList");
}

}  // namespace quenta

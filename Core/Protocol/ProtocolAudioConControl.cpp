/*
 * Sends one operation for a whole conference, adding its keys to the shared body before the base
 * packs it.
 */
#include "Core/Protocol/ProtocolAudioConControl.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolAudioConControl::ProtocolAudioConControl() { CommandHeader::initRequest(*this, kCode); }

void ProtocolAudioConControl::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "conId", conId);
    BodyFields::put(body, "opcode", opcode);
    ProtocolBaseEx::pack();
}

}  // namespace quenta

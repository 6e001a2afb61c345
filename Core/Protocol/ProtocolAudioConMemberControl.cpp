/*
 * Sends one operation for one conference member, named by conference and member id.
 */
#include "Core/Protocol/ProtocolAudioConMemberControl.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolAudioConMemberControl::ProtocolAudioConMemberControl() { CommandHeader::initRequest(*this, kCode); }

void ProtocolAudioConMemberControl::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "conId", conId);
    BodyFields::put(body, "memberId", memberId);
    // Goes out as set, without a check against the operation constants.
    BodyFields::put(body, "opcode", opcode);
    ProtocolBaseEx::pack();
}

}  // namespace quenta

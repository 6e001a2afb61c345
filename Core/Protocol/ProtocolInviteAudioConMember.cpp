/*
 * Sends the members invited into a conference and takes the member list of the reply back into the
 * same field.
 */
#include "Core/Protocol/ProtocolInviteAudioConMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolInviteAudioConMember::ProtocolInviteAudioConMember() { CommandHeader::initRequest(*this, kCode); }

void ProtocolInviteAudioConMember::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "conId", conId);
    body["conMemberList"] = WireFields::packed(conMemberList);
    // The base packs last, once the body from genBody() is complete.
    ProtocolBaseEx::pack();
}

void ProtocolInviteAudioConMember::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Replaces the request's list, so the members sent are gone once a reply is parsed, even one
    // with a failure state.
    conMemberList = WireFields::models<HVModelAudioConferenceMember>(WireFields::objectOrEmpty(body), "conMemberList");
}

}  // namespace quenta

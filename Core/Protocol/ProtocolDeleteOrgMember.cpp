/*
 * Sends the organisation and the list of members to remove, both put into the body before the base
 * packs it.
 */
#include "Core/Protocol/ProtocolDeleteOrgMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolDeleteOrgMember::ProtocolDeleteOrgMember() { CommandHeader::initRequest(*this, kCode); }

void ProtocolDeleteOrgMember::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgId", orgId);
    BodyFields::put(body, "orgMemberIdList", orgMemberIdList);
    ProtocolBaseEx::pack();
}

}  // namespace quenta

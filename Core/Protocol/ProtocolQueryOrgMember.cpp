/*
 * Requests and reads one page of organisation members; the caller drives the paging.
 */
#include "Core/Protocol/ProtocolQueryOrgMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryOrgMember::ProtocolQueryOrgMember() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryOrgMember::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgIds", orgIds);
    BodyFields::put(body, "count", count);
    BodyFields::put(body, "maxOrgMemberId", maxOrgMemberId);
    ProtocolBaseEx::pack();
}

void ProtocolQueryOrgMember::readReply(nlohmann::json& reply) {
    if (stateCode() != 0) return;
    // Does not advance maxOrgMemberId. The caller sets it before the next pack, for example to 40
    // after identifiers 12, 40 and 31, since the greatest need not come last.
    orgMembers = WireFields::models<HVModelOrganizationMember>(reply, "orgMembers");
    keepListResult(reply, "orgMembers", "orgMembers");
}

}  // namespace quenta

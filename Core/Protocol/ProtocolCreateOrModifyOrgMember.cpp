/*
 * Sends a member with its parent nodes, then reads the stored member and its nodes, both into
 * fields and into the result entries.
 */
#include "Core/Protocol/ProtocolCreateOrModifyOrgMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCreateOrModifyOrgMember::ProtocolCreateOrModifyOrgMember() { CommandHeader::initRequest(*this, kCode); }

void ProtocolCreateOrModifyOrgMember::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "action", action);
    BodyFields::put(body, "orgMember", orgMember);
    BodyFields::put(body, "parentIdList", parentIdList);
    ProtocolBaseEx::pack();
}

void ProtocolCreateOrModifyOrgMember::readReply(nlohmann::json& reply) {
    orgStructList = WireFields::models<HVModelOrganizationStruct>(reply, "orgStructList");
    // Replaces the member that was sent, so a caller who still needs that object must hold its own
    // pointer to it.
    orgMember = BodyReading::record<HVModelOrganizationMember>(reply, "orgMember");
    keepRecordResult(reply, "orgMember", "orgMember");
    keepListResult(reply, "orgStructList", "orgStructList");
}

}  // namespace quenta

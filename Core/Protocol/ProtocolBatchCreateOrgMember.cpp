/*
 * Sends new members with their parent nodes and, on success, reads back structure nodes and
 * members.
 */
#include "Core/Protocol/ProtocolBatchCreateOrgMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolBatchCreateOrgMember::ProtocolBatchCreateOrgMember() { CommandHeader::initRequest(*this, kCode); }

void ProtocolBatchCreateOrgMember::pack() {
    nlohmann::json& body = genBody();
    if (orgMemberList) body["orgMemberList"] = WireFields::packed(*orgMemberList);
    BodyFields::put(body, "parentIdList", parentIdList);
    ProtocolBaseEx::pack();
}

void ProtocolBatchCreateOrgMember::readReply(nlohmann::json& reply) {
    if (stateCode() != 0) return;
    orgStructList = WireFields::models<HVModelOrganizationStruct>(reply, "orgStructList");
    // Replaces the request's own list, so the members that were sent are gone after a success but
    // remain after a failure.
    orgMemberList = WireFields::models<HVModelOrganizationMember>(reply, "orgMemberList");
}

}  // namespace quenta

/*
 * Requests and reads one page of organisation structure nodes, leaving the position for the next
 * page to the caller.
 */
#include "Core/Protocol/ProtocolQueryOrgStruct.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryOrgStruct::ProtocolQueryOrgStruct() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryOrgStruct::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgIds", orgIds);
    BodyFields::put(body, "count", count);
    BodyFields::put(body, "maxOrgStructId", maxOrgStructId);
    ProtocolBaseEx::pack();
}

void ProtocolQueryOrgStruct::readReply(nlohmann::json& reply) {
    if (stateCode() != 0) return;
    // Replaces the previous page instead of appending to it, so the caller must take the nodes and
    // raise maxOrgStructId before reusing the instance.
    orgStructs = WireFields::models<HVModelOrganizationStruct>(reply, "orgStructs");
    keepListResult(reply, "orgStructs", "orgStructs");
}

}  // namespace quenta

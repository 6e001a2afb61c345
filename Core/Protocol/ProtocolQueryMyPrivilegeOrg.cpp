/*
 * Requests the organisations with the session alone and stores the list of a successful reply,
 * both typed and as a named result.
 */
#include "Core/Protocol/ProtocolQueryMyPrivilegeOrg.h"

#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryMyPrivilegeOrg::ProtocolQueryMyPrivilegeOrg() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryMyPrivilegeOrg::pack() {
    // Called for its effect on the body; there are no fields to add.
    genBody();
    ProtocolBaseEx::pack();
}

void ProtocolQueryMyPrivilegeOrg::readReply(nlohmann::json& reply) {
    if (stateCode() != 0) return;
    orgEntitys = WireFields::models<HVModelOrganizaion>(reply, "orgEntitys");
    keepListResult(reply, "orgEntitys", "orgEntitys");
}

}  // namespace quenta

#include "Core/Protocol/ProtocolQueryMyPrivilegeOrg.h"

#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryMyPrivilegeOrg::ProtocolQueryMyPrivilegeOrg() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryMyPrivilegeOrg::pack() {
    genBody();
    ProtocolBaseEx::pack();
}

void ProtocolQueryMyPrivilegeOrg::parseBody(const nlohmann::json* body) {
    ProtocolOrgBase::parseBody(body);
    if (stateCode() != 0) return;
    const auto& reply = WireFields::objectOrEmpty(body);
    orgEntitys = WireFields::models<HVModelOrganizaion>(reply, "orgEntitys");
    keepListResult(reply, "orgEntitys", "orgEntitys");
}

}  // namespace quenta

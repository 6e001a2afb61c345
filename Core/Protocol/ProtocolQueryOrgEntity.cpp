/*
 * Requests the entities of chosen organisations, optionally since a time, and stores the returned
 * records.
 */
#include "Core/Protocol/ProtocolQueryOrgEntity.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryOrgEntity::ProtocolQueryOrgEntity() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryOrgEntity::pack() {
    // A reference to the message's own body, so the fields must be put in before the base pack
    // below, which takes no body argument.
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgIds", orgIds);
    BodyFields::put(body, "lastQueryTime", lastQueryTime);
    ProtocolBaseEx::pack();
}

void ProtocolQueryOrgEntity::readReply(nlohmann::json& reply) {
    if (stateCode() != 0) return;
    orgEntitys = WireFields::models<HVModelOrganizaion>(reply, "orgEntitys");
    keepListResult(reply, "orgEntitys", "orgEntitys");
}

}  // namespace quenta

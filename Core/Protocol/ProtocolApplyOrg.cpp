/*
 * Registers an organisation, then reads the created records into typed fields and also keeps them
 * under the result keys.
 */
#include "Core/Protocol/ProtocolApplyOrg.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolApplyOrg::ProtocolApplyOrg() { CommandHeader::initRequest(*this, kCode); }

void ProtocolApplyOrg::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgEntity", orgEntity);
    BodyFields::put(body, "adminPassword", adminPassword);
    // Comes last, because the keys must be in the body before the base packs it.
    ProtocolBaseEx::pack();
}

void ProtocolApplyOrg::readReply(nlohmann::json& reply) {
    // On failure the fields stay as they were, so orgEntity still holds the organisation that was
    // sent.
    if (stateCode() != 0) return;
    orgEntity = BodyReading::record<HVModelOrganizaion>(reply, "orgEntity");
    orgStructs = WireFields::models<HVModelOrganizationStruct>(reply, "orgStructs");
    orgMembers = WireFields::models<HVModelOrganizationMember>(reply, "orgMembers");
    keepRecordResult(reply, "orgEntity", "orgEntity");
    keepListResult(reply, "orgMembers", "orgMembers");
    keepListResult(reply, "orgStructs", "orgStructs");
}

}  // namespace quenta

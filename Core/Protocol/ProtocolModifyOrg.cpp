/*
 * Sends a changed organisation and, on success, takes the stored one back into the same field and
 * keeps it as a result.
 */
#include "Core/Protocol/ProtocolModifyOrg.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolModifyOrg::ProtocolModifyOrg() { CommandHeader::initRequest(*this, kCode); }

void ProtocolModifyOrg::pack() {
    BodyFields::put(genBody(), "orgEntity", orgEntity);
    ProtocolBaseEx::pack();
}

void ProtocolModifyOrg::readReply(nlohmann::json& reply) {
    // On failure the requested entity stays in orgEntity and no result is kept.
    if (stateCode() != 0) return;
    orgEntity = BodyReading::record<HVModelOrganizaion>(reply, "orgEntity");
    keepRecordResult(reply, "orgEntity", "orgEntity");
}

}  // namespace quenta

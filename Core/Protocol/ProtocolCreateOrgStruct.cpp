/*
 * Sends the place and name of a new node, and on success keeps the created node both as a field
 * and as a result entry.
 */
#include "Core/Protocol/ProtocolCreateOrgStruct.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCreateOrgStruct::ProtocolCreateOrgStruct() { CommandHeader::initRequest(*this, kCode); }

void ProtocolCreateOrgStruct::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "name", name);
    BodyFields::put(body, "parentId", parentId);
    BodyFields::put(body, "orgId", orgId);
    BodyFields::put(body, "seq", seq);
    ProtocolBaseEx::pack();
}

void ProtocolCreateOrgStruct::readReply(nlohmann::json& reply) {
    // A refused request leaves orgStruct as it was and adds no result entry.
    if (stateCode() != 0) return;
    orgStruct = BodyReading::record<HVModelOrganizationStruct>(reply, "orgStruct");
    keepRecordResult(reply, "orgStruct", "orgStruct");
}

}  // namespace quenta

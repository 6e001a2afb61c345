/*
 * Sends a changed structure node and, on success, takes the stored node back into the same field
 * and keeps it as a result.
 */
#include "Core/Protocol/ProtocolModifyStruct.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolModifyStruct::ProtocolModifyStruct() { CommandHeader::initRequest(*this, kCode); }

void ProtocolModifyStruct::pack() {
    BodyFields::put(genBody(), "orgStruct", orgStruct);
    ProtocolBaseEx::pack();
}

void ProtocolModifyStruct::readReply(nlohmann::json& reply) {
    // After a failure orgStruct still holds the node that was sent, not what the service stores.
    if (stateCode() != 0) return;
    orgStruct = BodyReading::record<HVModelOrganizationStruct>(reply, "orgStruct");
    keepRecordResult(reply, "orgStruct", "orgStruct");
}

}  // namespace quenta

/*
 * Sends login names and keeps the matching accounts of a successful reply.
 */
#include "Core/Protocol/ProtocolQueryOrgEntityByOrgLoginName.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryOrgEntityByOrgLoginName::ProtocolQueryOrgEntityByOrgLoginName() {
    CommandHeader::initRequest(*this, kCode);
}

void ProtocolQueryOrgEntityByOrgLoginName::pack() {
    BodyFields::put(genBody(), "loginNames", loginNames);
    ProtocolBaseEx::pack();
}

void ProtocolQueryOrgEntityByOrgLoginName::readReply(nlohmann::json& reply) {
    if (stateCode() != 0) return;
    orgEntitys = WireFields::models<HVModelOrgAdmin>(reply, "orgAdmins");
    // The wire key and the result key differ here: the reply's "orgAdmins" is kept under
    // "orgEntitys", the name by which the result must be looked up.
    keepListResult(reply, "orgAdmins", "orgEntitys");
}

}  // namespace quenta

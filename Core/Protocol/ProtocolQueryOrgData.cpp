/*
 * Asks for named settings items of one organisation and keeps those that a successful reply
 * returns.
 */
#include "Core/Protocol/ProtocolQueryOrgData.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryOrgData::ProtocolQueryOrgData() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryOrgData::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgId", orgId);
    BodyFields::put(body, "dataItemNames", dataItemNames);
    ProtocolBaseEx::pack();
}

void ProtocolQueryOrgData::readReply(nlohmann::json& reply) {
    // A failed reply returns here, leaving dataItemList as it was; on a reused instance that may
    // be an earlier reply's list.
    if (stateCode() != 0) return;
    dataItemList = WireFields::models<HVPTModelDataItem>(reply, "dataItemList");
    keepListResult(reply, "dataItemList", "dataItemList");
}

}  // namespace quenta

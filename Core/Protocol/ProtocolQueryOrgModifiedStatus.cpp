/*
 * Asks what changed in the organisations since a time and keeps the change list together with the
 * server's time.
 */
#include "Core/Protocol/ProtocolQueryOrgModifiedStatus.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryOrgModifiedStatus::ProtocolQueryOrgModifiedStatus() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryOrgModifiedStatus::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgIds", orgIds);
    BodyFields::put(body, "lastQueryTime", lastQueryTime);
    ProtocolBaseEx::pack();
}

void ProtocolQueryOrgModifiedStatus::readReply(nlohmann::json& reply) {
    if (stateCode() != 0) return;
    // Stays unset when the reply has no time, unlike a default of 0, so the caller can tell the
    // two apart. The request's lastQueryTime is not updated from it.
    serverTime = WireFields::integer(reply, "serverTime");
    orgModifyStatusList = WireFields::models<HVModelOrgModifyStatus>(reply, "orgModifyStatusList");
    keepListResult(reply, "orgModifyStatusList", "orgModifyStatusList");
    keepNumberResult(reply, "serverTime", "serverTime");
}

}  // namespace quenta

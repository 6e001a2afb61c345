/*
 * Asks for a group's activities since a stored time, then moves that time forward from the reply,
 * so one instance can be packed again for the next round.
 */
#include "Core/Protocol/ProtocolQueryNewActivity.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryNewActivity::ProtocolQueryNewActivity() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryNewActivity::pack() {
    nlohmann::json body = {{"lastSynchTime", lastSynchTime}};
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "qunId", qunId);
    BodyFields::put(body, "category", category);
    packBody(std::move(body));
}

void ProtocolQueryNewActivity::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    if (stateCode() != 0) return;
    // Comes after the status check: if 500 was sent and the reply fails, 500 stays; on success
    // with 900, the next pack sends 900.
    lastSynchTime = WireFields::integer(reply, "serverSynchTime").value_or(0);
    activitys = WireFields::models<HVModelActivity>(reply, "activitys");
}

}  // namespace quenta

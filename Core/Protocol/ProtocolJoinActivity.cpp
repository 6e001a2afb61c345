/*
 * Sends the chosen options of an activity and, on success, keeps the updated activity from the
 * reply.
 */
#include "Core/Protocol/ProtocolJoinActivity.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolJoinActivity::ProtocolJoinActivity() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolJoinActivity::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "activityId", activityId);
    BodyFields::put(body, "optionIds", optionIds);
    packBody(std::move(body));
}

void ProtocolJoinActivity::parseBody(const nlohmann::json* body) {
    // The base call comes first because it reads the status that stateCode() gives below.
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // On a failure state the previous activity stays in place, so a reused object can still hold
    // an older one.
    if (stateCode() == 0) activity = BodyReading::record<HVModelActivity>(reply, "activity");
}

}  // namespace quenta

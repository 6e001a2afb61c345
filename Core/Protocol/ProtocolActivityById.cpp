/*
 * Sends the id of one activity and reads that activity back; a derived command supplies only its
 * code.
 */
#include "Core/Protocol/ProtocolActivityById.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolActivityById::ProtocolActivityById(uint32_t code) : ProtocolSessionBase(code, PackageHeader::kActionRequest) {}

void ProtocolActivityById::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "activityId", activityId);
    packBody(std::move(body));
}

void ProtocolActivityById::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // Under any other state code `activity` keeps its earlier value, so check the state before
    // using it.
    if (stateCode() == 0) activity = BodyReading::record<HVModelActivity>(reply, "activity");
}

}  // namespace quenta

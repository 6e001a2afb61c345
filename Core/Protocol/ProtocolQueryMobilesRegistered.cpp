/*
 * Sends a list of mobiles and keeps the subset that the reply names as registered.
 */
#include "Core/Protocol/ProtocolQueryMobilesRegistered.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryMobilesRegistered::ProtocolQueryMobilesRegistered()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryMobilesRegistered::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "mobiles", mobileArray_);
    packBody(std::move(body));
}

void ProtocolQueryMobilesRegistered::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // Read whatever the state code and always assigned, so a failed reply without the list empties
    // the previous result; check the state code before trusting an empty list.
    registeredMobileArray_ = WireFields::texts(reply, "registeredMobiles");
}

}  // namespace quenta

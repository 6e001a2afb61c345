/*
 * Requests a group's members by qunId and builds the member records of a successful reply with
 * that same identifier.
 */
#include "Core/Protocol/ProtocolQueryNoCLientMembers.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryNoCLientMembers::ProtocolQueryNoCLientMembers()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryNoCLientMembers::pack() {
    // The inner pair starts with a string, so the library builds an object, not an array; qunId is
    // sent even when 0.
    nlohmann::json body = {{"qunId", qunId}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

void ProtocolQueryNoCLientMembers::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    if (stateCode() == 0) qunMembers = BodyReading::groupMembers(reply, "qunMembers", qunId);
}

}  // namespace quenta

/*
 * Asks for the members of one group by mobile number and reads them from a successful reply.
 */
#include "Core/Protocol/ProtocalQueryQunMembers.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocalQueryQunMembers::ProtocalQueryQunMembers() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocalQueryQunMembers::pack() {
    nlohmann::json body = {{"qunId", qunId}};
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "mobiles", mobiles);
    packBody(std::move(body));
}

void ProtocalQueryQunMembers::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // The group id comes from this instance, not from the reply. Under another state code
    // qunMembers keeps its earlier value.
    if (stateCode() == 0) qunMembers = BodyReading::groupMembers(reply, "qunMembers", qunId);
}

}  // namespace quenta

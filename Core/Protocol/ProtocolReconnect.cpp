/*
 * Builds the body that names the session to resume; without a parseBody() of its own, the class
 * reads just the base's status from a reply.
 */
#include "Core/Protocol/ProtocolReconnect.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolReconnect::ProtocolReconnect() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolReconnect::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "random", random_);
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Packs a sign-out request from the client description and the session id.
 */
#include "Core/Protocol/ProtocolLogout.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolLogout::ProtocolLogout() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolLogout::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    // The session id must still be set at this point; without it the body names no session.
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

}  // namespace quenta

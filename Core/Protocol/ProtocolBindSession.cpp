/*
 * Packs the session binding from values the caller has set beforehand; no token is computed here.
 */
#include "Core/Protocol/ProtocolBindSession.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolBindSession::ProtocolBindSession() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolBindSession::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "random", random_);
    // Written without a condition, so the random-number binding still sends "timestamp" 0.
    body["timestamp"] = timestamp_;
    BodyFields::put(body, "authToken", authToken_);
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Builds the body that reports the device token and hands it to packBody().
 */
#include "Core/Protocol/ProtocolUpdateDeviceToken.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolUpdateDeviceToken::ProtocolUpdateDeviceToken() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolUpdateDeviceToken::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "token", deviceToken_);
    // Written even when it is 0, so the service gets a status in every request.
    body["status"] = status_;
    body["cert"] = kCert;
    packBody(std::move(body));
}

}  // namespace quenta

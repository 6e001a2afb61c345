/*
 * Packs the session id and the new password into a request that carries no old password.
 */
#include "Core/Protocol/ProtocolModifyPassword.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolModifyPassword::ProtocolModifyPassword() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolModifyPassword::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    // Nothing here converts the text, so it must be in its final form when setReNewPass() is
    // called.
    BodyFields::put(body, "newPassword", reNewPass_);
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Builds the body that proves the request with a check code and carries the new password. No
 * session identifier is written, so a request works the same with sessionID() unset.
 */
#include "Core/Protocol/ProtocolResetPasswordWithCheckCode.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolResetPasswordWithCheckCode::ProtocolResetPasswordWithCheckCode()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolResetPasswordWithCheckCode::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "loginName", loginMobile_);
    BodyFields::put(body, "checkCode", reCheckCode_);
    BodyFields::put(body, "newPassword", reNewPass_);
    packBody(std::move(body));
}

}  // namespace quenta

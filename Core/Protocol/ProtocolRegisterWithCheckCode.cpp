/*
 * Builds the registration body from the values set beforehand, renaming some members to the keys
 * the service expects, and hands it to the base, which makes the packet. No session identifier is
 * written.
 */
#include "Core/Protocol/ProtocolRegisterWithCheckCode.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolRegisterWithCheckCode::ProtocolRegisterWithCheckCode()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolRegisterWithCheckCode::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "loginName", mobile_);
    BodyFields::put(body, "password", pwd_);
    BodyFields::put(body, "checkCode", code_);
    BodyFields::put(body, "name", name_);
    BodyFields::put(body, "imsi", imsi_);
    packBody(std::move(body));
}

}  // namespace quenta

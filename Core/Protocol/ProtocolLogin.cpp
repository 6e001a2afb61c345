/*
 * Builds the password login body from the login name, the password text and the defaults of
 * initData().
 */
#include "Core/Protocol/ProtocolLogin.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolLogin::ProtocolLogin() : ProtocolLoginBase(kCode) {}

void ProtocolLogin::pack() {
    // Must run before the body is built, since clientInfo() and allowPush() read what it sets.
    initData();
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo());
    BodyFields::put(body, "loginName", loginName());
    BodyFields::put(body, "password", pwd_);
    body["allowPush"] = allowPush();
    packBody(std::move(body));
}

}  // namespace quenta

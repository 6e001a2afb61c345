/*
 * Builds the token login body from the random text, the timestamp and the token the caller has
 * set.
 */
#include "Core/Protocol/ProtocolLoginWithToken.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolLoginWithToken::ProtocolLoginWithToken() : ProtocolLoginBase(kCode) {}

void ProtocolLoginWithToken::pack() {
    // Resets the client description and push flag before they are read into the body.
    initData();
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo());
    BodyFields::put(body, "loginName", loginName());
    BodyFields::put(body, "random", random_);
    body["allowPush"] = allowPush();
    // Written even when never set, then as 0, unlike the optional texts around it.
    body["timestamp"] = timestamp_;
    BodyFields::put(body, "authToken", authToken_);
    packBody(std::move(body));
}

}  // namespace quenta

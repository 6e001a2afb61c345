/*
 * Supplies the request defaults for both logins and reads their common reply, including the new
 * session id.
 */
#include "Core/Protocol/ProtocolLoginBase.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolLoginBase::ProtocolLoginBase(uint32_t code) : ProtocolSessionBase(code, 0) {}

void ProtocolLoginBase::initData() {
    packageHeader().msgAction = PackageHeader::kActionRequest;
    allowPush_ = 1;
    clientInfo_ = std::make_shared<HVPTModelClientInfo>();
}

void ProtocolLoginBase::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // Tested on the raw body, because stateCode() is 0 both for a success and for a reply without
    // the number.
    hasStateCode_ = WireFields::number(reply, "stateCode").has_value();
    userID_ = WireFields::integerOrZero(reply, "userId");
    // Runs whatever the state code, so a failed login replaces the held session id too.
    setSessionID(WireFields::text(reply, "sessionId"));
    contactSynchFlag_ = WireFields::uint32OrZero(reply, "contactSynchFlag");
}

}  // namespace quenta

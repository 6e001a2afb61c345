/*
 * Sends the mobile number that is to get a check code and stores the reply's result text.
 */
#include "Core/Protocol/ProtocolSendCheckCodeSMS.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSendCheckCodeSMS::ProtocolSendCheckCodeSMS() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolSendCheckCodeSMS::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "mobile", mobile_);
    packBody(std::move(body));
}

void ProtocolSendCheckCodeSMS::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // Assigned on every parse, whatever the state, so a later reply replaces the earlier value.
    resultCode_ = WireFields::text(reply, "result");
}

}  // namespace quenta

/*
 * Packs the client description and a mobile into a request and reads one number back as the
 * answer.
 */
#include "Core/Protocol/ProtocolIsMobileRegistered.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolIsMobileRegistered::ProtocolIsMobileRegistered() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolIsMobileRegistered::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "mobile", mobile_);
    packBody(std::move(body));
}

void ProtocolIsMobileRegistered::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // A missing "result" reads as 0, the same value as not registered, so check stateCode() before
    // relying on it.
    result_ = WireFields::uint32OrZero(reply, "result");
}

}  // namespace quenta

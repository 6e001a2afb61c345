/*
 * Asks for a random number under a login name and stores the reply's text.
 */
#include "Core/Protocol/ProtocolGetRandom.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolGetRandom::ProtocolGetRandom() : ProtocolSessionBase(kCode, 0) {}

// pack() calls this each time, so a description given through setClientInfo() is replaced before
// it can be sent.
void ProtocolGetRandom::initData() {
    packageHeader().msgAction = PackageHeader::kActionRequest;
    clientInfo_ = std::make_shared<HVPTModelClientInfo>();
}

void ProtocolGetRandom::pack() {
    initData();
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "loginName", loginName_);
    packBody(std::move(body));
}

void ProtocolGetRandom::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // Read whatever the state code.
    randomNumString_ = WireFields::text(reply, "random");
}

}  // namespace quenta

#include "Core/Protocol/ProtocolMaintainContactMobiles.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolMaintainContactMobiles::ProtocolMaintainContactMobiles()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolMaintainContactMobiles::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "addMobiles", addMobiles_);
    BodyFields::put(body, "removeMobiles", removeMobiles_);
    body["initFlag"] = initFlag_;
    packBody(std::move(body));
}

void ProtocolMaintainContactMobiles::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    registeredMobileArray_ = WireFields::texts(reply, "registeredMobiles");
}

}  // namespace quenta

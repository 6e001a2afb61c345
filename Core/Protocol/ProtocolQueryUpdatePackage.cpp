/*
 * Sends the client's description and login name to ask about a newer package, then reads the
 * answer and the package's description.
 */
#include "Core/Protocol/ProtocolQueryUpdatePackage.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryUpdatePackage::ProtocolQueryUpdatePackage() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryUpdatePackage::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "loginName", loginName_);
    body["edition"] = kEdition;
    packBody(std::move(body));
}

void ProtocolQueryUpdatePackage::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // Read whatever the state code, so a caller tests both values.
    needUpdate_ = WireFields::uint32OrZero(reply, "needUpdate");
    // The setter accepts null, so a record is made here before it is filled; an existing one is
    // refilled in place.
    if (!updatePackageInfo_) updatePackageInfo_ = std::make_shared<HVPTModelUpdatePackageInfo>();
    updatePackageInfo_->parseJsonData(WireFields::memberOrNull(reply, "updatePackageInfo"));
}

}  // namespace quenta

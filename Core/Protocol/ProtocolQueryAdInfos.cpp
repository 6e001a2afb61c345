/*
 * Asks for advertisement items with an optional client description and login name, then turns the
 * reply into records.
 */
#include "Core/Protocol/ProtocolQueryAdInfos.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryAdInfos::ProtocolQueryAdInfos() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryAdInfos::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "loginName", loginName_);
    packBody(std::move(body));
}

void ProtocolQueryAdInfos::parseBody(const nlohmann::json* body) {
    // The base reads the status first; the list is then read without looking at it.
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // A reply without items clears those of an earlier one.
    adsArray_ = WireFields::models<HVModelAdInfo>(reply, "adInfos");
}

}  // namespace quenta

/*
 * Requests data items by name in one session and turns the reply's list into model objects.
 */
#include "Core/Protocol/ProtocolQueryUserData.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryUserData::ProtocolQueryUserData() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryUserData::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "dataItemNames", dataItemNameList_);
    packBody(std::move(body));
}

void ProtocolQueryUserData::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    // Cleared before the state is tested, so on a reused instance a failed reply does not leave
    // the items of an earlier one.
    dataItemList_.reset();
    if (stateCode() != 0) return;
    dataItemList_ = WireFields::models<HVPTModelDataItem>(reply, "dataItemList");
}

}  // namespace quenta

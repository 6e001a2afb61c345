/*
 * Asks for a group's data items by name and keeps the returned list when the request succeeded.
 */
#include "Core/Protocol/ProtocolConversationQueryData.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolConversationQueryData::ProtocolConversationQueryData()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationQueryData::pack() {
    nlohmann::json body = {{"qunId", converGroupID}};
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "dataItemNames", dataItemNameList);
    packBody(std::move(body));
}

void ProtocolConversationQueryData::parseBody(const nlohmann::json* body) {
    // Has to run before stateCode() is tested below.
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // A failed reply leaves dataItemList untouched: unset on a fresh object, the earlier list on a
    // reused one.
    if (stateCode() == 0) dataItemList = WireFields::models<HVPTModelDataItem>(reply, "dataItemList");
}

}  // namespace quenta

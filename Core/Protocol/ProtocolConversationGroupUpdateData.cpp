/*
 * Packs a group's data items for writing.
 */
#include "Core/Protocol/ProtocolConversationGroupUpdateData.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolConversationGroupUpdateData::ProtocolConversationGroupUpdateData()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationGroupUpdateData::pack() {
    // Both keys stand in the initializer, so an id of 0 and an empty list are still sent; the item
    // models become JSON here.
    nlohmann::json body = {{"qunId", converGroupID}, {"dataItemList", WireFields::packed(dataItemList)}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Packs the request to leave a group; the reply needs no parsing beyond the base class's.
 */
#include "Core/Protocol/ProtocolConversationGroupExit.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolConversationGroupExit::ProtocolConversationGroupExit()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationGroupExit::pack() {
    // The doubled braces give an object such as {"qunId": 7}, not an array.
    nlohmann::json body = {{"qunId", converGroupID}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

}  // namespace quenta

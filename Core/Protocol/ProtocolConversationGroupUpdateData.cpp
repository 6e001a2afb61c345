#include "Core/Protocol/ProtocolConversationGroupUpdateData.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolConversationGroupUpdateData::ProtocolConversationGroupUpdateData()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {
    CommandHeader::takeSequenceNumber(*this);
}

void ProtocolConversationGroupUpdateData::pack() {
    nlohmann::json body = {{"qunId", converGroupID}, {"dataItemList", WireFields::packed(dataItemList)}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

}  // namespace quenta

#include "Core/Protocol/ProtocolConversationGroupUpdateData.h"

#include "Core/Model/RecordLists.h"
#include "Core/Network/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolConversationGroupUpdateData::ProtocolConversationGroupUpdateData()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {
    CommandHeader::takeSequenceNumber(*this);
}

void ProtocolConversationGroupUpdateData::pack() {
    nlohmann::json body = {{"qunId", converGroupID}, {"dataItemList", RecordLists::pack(dataItemList)}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Packs the request that names a group's managers by login name; the reply is left to the base
 * class.
 */
#include "Core/Protocol/ProtocolConversationSetQunManager.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolConversationSetQunManager::ProtocolConversationSetQunManager()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolConversationSetQunManager::pack() {
    nlohmann::json body = {{"qunId", qunId}};
    BodyFields::put(body, "sessionId", sessionID());
    // An unset list leaves the key out, while "qunId" goes out even when 0.
    BodyFields::put(body, "qunMemberLoginNameList", qunMemberLoginNameList);
    packBody(std::move(body));
}

}  // namespace quenta

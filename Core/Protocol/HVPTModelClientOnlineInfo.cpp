/*
 * Converts a signed-in client to and from its JSON body, leaving the contents of "clientInfo" to
 * the nested model's own parser.
 */
#include "Core/Protocol/HVPTModelClientOnlineInfo.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelClientOnlineInfo::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "loginName", loginName);
    BodyFields::put(body, "clientInfo", clientInfo);
    return body;
}

void HVPTModelClientOnlineInfo::parseJsonData(const nlohmann::json& body) {
    loginName = WireFields::text(body, "loginName");
    // The nested parser needs an object to fill. An existing one is refilled in place, so other
    // holders of the pointer see the new values.
    if (!clientInfo) clientInfo = std::make_shared<HVPTModelClientInfo>();
    clientInfo->parseJsonData(WireFields::memberOrNull(body, "clientInfo"));
}

}  // namespace quenta

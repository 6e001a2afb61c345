/*
 * Converts a server address to and from JSON.
 */
#include "Core/Protocol/HVPTModelServerInfo.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelServerInfo::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "serverIp", serverIP);
    body["serverPort"] = serverPort;
    return body;
}

void HVPTModelServerInfo::parseJsonData(const nlohmann::json& body) {
    serverIP = WireFields::text(body, "serverIp");
    // Since packing writes the port even when it is 0, a parsed 0 can mean either a sent 0 or a
    // missing key.
    serverPort = WireFields::int32OrZero(body, "serverPort");
}

}  // namespace quenta

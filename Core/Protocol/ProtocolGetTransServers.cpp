#include "Core/Protocol/ProtocolGetTransServers.h"

#include <nlohmann/json.hpp>

namespace quenta {

ProtocolGetTransServers::ProtocolGetTransServers() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::optional<Error> ProtocolGetTransServers::packRequest() {
    if (auto error = missingValue({{"sessionId", &sessionID()}, {"resourceId", &resID_}})) return error;
    nlohmann::json body = nlohmann::json::object();
    body["sessionId"] = *sessionID();
    body["resourceId"] = *resID_;
    packBody(std::move(body));
    return std::nullopt;
}

void ProtocolGetTransServers::pack() { (void)packRequest(); }

}  // namespace quenta

/*
 * Writes the card, range, location and name of a nearby exchange into a fresh body.
 */
#include "Core/Protocol/ProtocolExchangeByLocation.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolExchangeByLocation::ProtocolExchangeByLocation() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolExchangeByLocation::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    // The two numbers have no unset state: left alone, they go out as 0.
    body["selfCardId"] = selfCardID_;
    body["range"] = range_;
    BodyFields::put(body, "location", location_);
    BodyFields::put(body, "name", name_);
    packBody(std::move(body));
}

}  // namespace quenta

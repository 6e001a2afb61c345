/*
 * Builds a request whose body holds at most the session id, and reads the returned system messages
 * through the shared base.
 */
#include "Core/Protocol/ProtocolGetSysMessage.h"

#include <nlohmann/json.hpp>

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolGetSysMessage::ProtocolGetSysMessage() : ProtocolSysMessagesBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolGetSysMessage::pack() {
    // Starting from an empty object keeps the body {} rather than null when no session id is set.
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

void ProtocolGetSysMessage::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    readSysMessages(body);
}

}  // namespace quenta

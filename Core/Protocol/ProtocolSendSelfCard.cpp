#include "Core/Protocol/ProtocolSendSelfCard.h"

#include "Core/Network/BodyFields.h"

namespace quenta {

ProtocolSendSelfCard::ProtocolSendSelfCard() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolSendSelfCard::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    body["cardId"] = cardID_;
    BodyFields::put(body, "dest", dest_);
    BodyFields::put(body, "message", message_);
    packBody(std::move(body));
}

}  // namespace quenta

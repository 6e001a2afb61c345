#include "Core/Protocol/ProtocolSendContactCard.h"

#include "Core/Network/BodyFields.h"

namespace quenta {

ProtocolSendContactCard::ProtocolSendContactCard() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolSendContactCard::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    body["contactId"] = contactID_;
    BodyFields::put(body, "dest", dest_);
    BodyFields::put(body, "message", message_);
    packBody(std::move(body));
}

}  // namespace quenta

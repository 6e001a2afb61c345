#include "Core/Protocol/ProtocolExchangeCardReply.h"

#include "Core/Network/BodyFields.h"

namespace quenta {

ProtocolExchangeCardReply::ProtocolExchangeCardReply() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolExchangeCardReply::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    body["cardId"] = cardID_;
    body["contactId"] = contactID_;
    body["exchageInviteId"] = exchangeInvitedID_;
    body["replyCode"] = replyCode_;
    BodyFields::put(body, "dest", dest_);
    BodyFields::put(body, "message", message_);
    packBody(std::move(body));
}

}  // namespace quenta

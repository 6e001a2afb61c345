/*
 * Packs the answer to a card invitation; its four numbers are sent even when 0, and the base adds
 * the destination and message texts.
 */
#include "Core/Protocol/ProtocolExchangeCardReply.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolExchangeCardReply::ProtocolExchangeCardReply() : ProtocolCardMessageBase(kCode) {}

void ProtocolExchangeCardReply::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    body["cardId"] = cardID_;
    body["contactId"] = contactID_;
    body["exchageInviteId"] = exchangeInvitedID_;
    body["replyCode"] = replyCode_;
    addDestAndMessage(body);
    packBody(std::move(body));
}

}  // namespace quenta

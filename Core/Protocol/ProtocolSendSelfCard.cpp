/*
 * Packs a request to send the user's card, with destination and message added by the card base.
 */
#include "Core/Protocol/ProtocolSendSelfCard.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolSendSelfCard::ProtocolSendSelfCard() : ProtocolCardMessageBase(kCode) {}

void ProtocolSendSelfCard::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    // Always present, as 0 until setCardID() is called.
    body["cardId"] = cardID_;
    addDestAndMessage(body);
    packBody(std::move(body));
}

}  // namespace quenta

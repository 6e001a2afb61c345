/*
 * Packs an invitation to exchange cards, with the destination and message added by the card
 * message base.
 */
#include "Core/Protocol/ProtocolExchangeCardInvite.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolExchangeCardInvite::ProtocolExchangeCardInvite() : ProtocolCardMessageBase(kCode) {}

void ProtocolExchangeCardInvite::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    body["cardId"] = cardID_;
    body["userId"] = userID_;
    if (contactID_ != 0) body["contactId"] = contactID_;
    addDestAndMessage(body);
    // Overwrites any value given through setInvitedByMobile(), so 0 becomes 1 in the object too.
    invitedByMobile_ = 1;
    body["invitedByMobile"] = invitedByMobile_;
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Packs a request to send a contact's card; destination and message come from the shared card
 * base.
 */
#include "Core/Protocol/ProtocolSendContactCard.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolSendContactCard::ProtocolSendContactCard() : ProtocolCardMessageBase(kCode) {}

void ProtocolSendContactCard::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    // Written directly, so an unset id goes out as 0.
    body["contactId"] = contactID_;
    addDestAndMessage(body);
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Reads the single result number of a card exchange push and keeps it for the consumer.
 */
#include "Core/Protocol/ProtocolNotifyExchangeByLocationResult.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifyExchangeByLocationResult::ProtocolNotifyExchangeByLocationResult()
    : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

void ProtocolNotifyExchangeByLocationResult::pack() { packAcknowledgement(); }

void ProtocolNotifyExchangeByLocationResult::parseBody(const nlohmann::json* body) {
    const nlohmann::json& push = WireFields::objectOrEmpty(body);
    // A push without the key gives 0, so it looks the same as one that carried 0.
    result_ = WireFields::uint32OrZero(push, "result");
}

}  // namespace quenta

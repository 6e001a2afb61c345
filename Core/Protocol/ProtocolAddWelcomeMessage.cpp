/*
 * Sends a group id with a message id and reads back the state.
 */
#include "Core/Protocol/ProtocolAddWelcomeMessage.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

// Goes through the protected constructor, which lets a derived command reuse this body and reply
// handling under another code.
ProtocolAddWelcomeMessage::ProtocolAddWelcomeMessage() : ProtocolAddWelcomeMessage(kCode) {}

ProtocolAddWelcomeMessage::ProtocolAddWelcomeMessage(uint32_t code)
    : ProtocolSessionBase(code, PackageHeader::kActionRequest) {}

void ProtocolAddWelcomeMessage::pack() {
    nlohmann::json body = {{"qunId", qunId}};
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "messageId", messageId);
    packBody(std::move(body));
}

void ProtocolAddWelcomeMessage::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    // Runs after the base, so only a description still unset becomes "".
    if (!stateDesc()) setStateDesc(std::string());
}

}  // namespace quenta

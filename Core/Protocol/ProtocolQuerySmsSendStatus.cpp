/*
 * Asks for the SMS delivery states of one message and reads them from the reply.
 */
#include "Core/Protocol/ProtocolQuerySmsSendStatus.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQuerySmsSendStatus::ProtocolQuerySmsSendStatus() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQuerySmsSendStatus::pack() {
    BodyFields::put(genBody(), "userMessageId", userMessageId);
    ProtocolBaseEx::pack();
}

void ProtocolQuerySmsSendStatus::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Overwritten by every reply, failed ones included, so states from an earlier query do not
    // linger on a reused instance.
    smsSendStatusList =
        WireFields::models<HVModelSimpleSmsSendStatus>(WireFields::objectOrEmpty(body), "simpleSmsSendStatusList");
}

}  // namespace quenta

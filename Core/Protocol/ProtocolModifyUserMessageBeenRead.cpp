/*
 * Packs the server id of a message, with its sender's mobile, to mark it as read.
 */
#include "Core/Protocol/ProtocolModifyUserMessageBeenRead.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolModifyUserMessageBeenRead::ProtocolModifyUserMessageBeenRead()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolModifyUserMessageBeenRead::pack() {
    // The inner pair makes nlohmann build an object, not an array; an id never set goes out as 0.
    nlohmann::json body = {{"userMessageId", userMsgServerID}};
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "mobile", msgFromMobile);
    packBody(std::move(body));
}

}  // namespace quenta

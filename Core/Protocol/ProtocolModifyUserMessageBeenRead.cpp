#include "Core/Protocol/ProtocolModifyUserMessageBeenRead.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolModifyUserMessageBeenRead::ProtocolModifyUserMessageBeenRead()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {
    CommandHeader::takeSequenceNumber(*this);
}

void ProtocolModifyUserMessageBeenRead::pack() {
    nlohmann::json body = {{"userMessageId", userMsgServerID}};
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "mobile", msgFromMobile);
    packBody(std::move(body));
}

}  // namespace quenta

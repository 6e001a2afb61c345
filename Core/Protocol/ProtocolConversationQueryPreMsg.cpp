/*
 * Packs a query for one page of a conversation's history and reads the messages returned. The
 * command code is a constructor parameter, so a derived class can send the same body and parse the
 * same reply under its own code, as 5105 does.
 */
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolConversationQueryPreMsg::ProtocolConversationQueryPreMsg() : ProtocolConversationQueryPreMsg(kCode) {}

ProtocolConversationQueryPreMsg::ProtocolConversationQueryPreMsg(uint32_t code)
    : ProtocolSessionBase(code, PackageHeader::kActionRequest) {}

void ProtocolConversationQueryPreMsg::pack() {
    nlohmann::json body = {{"count", msgCount}, {"type", msgType}};
    BodyFields::put(body, "sessionId", sessionID());
    // 0 means no starting message, so the key is left out instead of being sent as 0.
    if (userMsgID != 0) body["userMessageId"] = userMsgID;
    BodyFields::put(body, "dialogId", converGroupDialogID);
    BodyFields::put(body, "attachmentType", attachmentType);
    packBody(std::move(body));
}

void ProtocolConversationQueryPreMsg::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // Depends on the state read by the base call; on failure the previous list stays.
    if (stateCode() == 0) userMsgList = WireFields::models<HVModelMessage>(reply, "userMessages");
}

}  // namespace quenta

/*
 * Asks how many messages of a conversation match a type and an attachment kind, and reads the
 * number back. The base parse comes first, since both the description default and the count depend
 * on the state it reads.
 */
#include "Core/Protocol/ProtocolCountQunMessageByDialogId.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCountQunMessageByDialogId::ProtocolCountQunMessageByDialogId()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolCountQunMessageByDialogId::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "dialogId", dialogID);
    BodyFields::put(body, "type", type);
    BodyFields::put(body, "attachmentType", attachmentType);
    packBody(std::move(body));
}

void ProtocolCountQunMessageByDialogId::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    if (!stateDesc()) setStateDesc(std::string());
    const auto& reply = WireFields::objectOrEmpty(body);
    // Assigned on both paths, so a reused object never shows an old number: state 5 with "count"
    // 12 gives 0.
    count = stateCode() == 0 ? WireFields::integer(reply, "count").value_or(0) : 0;
}

}  // namespace quenta

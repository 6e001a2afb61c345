/*
 * Fetches the welcome messages of one group and reads them as message models.
 */
#include "Core/Protocol/ProtocolQueryWelcomeMessageList.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryWelcomeMessageList::ProtocolQueryWelcomeMessageList()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolQueryWelcomeMessageList::pack() {
    // A plain integer has no unset state, so the key is written even for 0.
    nlohmann::json body = {{"qunId", qunId}};
    BodyFields::put(body, "sessionId", sessionID());
    packBody(std::move(body));
}

void ProtocolQueryWelcomeMessageList::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    // The base leaves a missing text absent; this must follow its call, which assigns stateDesc
    // anew.
    if (!stateDesc()) setStateDesc(std::string());
    const auto& reply = WireFields::objectOrEmpty(body);
    if (stateCode() == 0) userMessageList = WireFields::models<HVModelMessage>(reply, "userMessageList");
}

}  // namespace quenta

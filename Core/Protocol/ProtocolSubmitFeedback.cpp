/*
 * Builds the feedback body from the client record, login name and text, and packs it through the
 * base; no session identifier is written.
 */
#include "Core/Protocol/ProtocolSubmitFeedback.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolSubmitFeedback::ProtocolSubmitFeedback() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolSubmitFeedback::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientInfo", clientInfo_);
    BodyFields::put(body, "loginName", loginName_);
    BodyFields::put(body, "content", content_);
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Names one activity in the current session and packs the reminder; a reply goes through the
 * base's parseBody() alone, as nothing more is read.
 */
#include "Core/Protocol/ProtocolRemindActivity.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolRemindActivity::ProtocolRemindActivity() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolRemindActivity::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "activityId", activityId);
    packBody(std::move(body));
}

}  // namespace quenta

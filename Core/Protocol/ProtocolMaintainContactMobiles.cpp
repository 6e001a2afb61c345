/*
 * Sends added and removed mobiles in a body where each value depends on the one before, and
 * collects the registered ones from the reply.
 */
#include "Core/Protocol/ProtocolMaintainContactMobiles.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolMaintainContactMobiles::ProtocolMaintainContactMobiles()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolMaintainContactMobiles::pack() {
    nlohmann::json body = nlohmann::json::object();
    // The body ends at the first value not set.
    if (sessionID()) {
        body["sessionId"] = *sessionID();
        // With "removeMobiles" set but "addMobiles" unset, the body is {"sessionId"} alone and the
        // removals are not sent.
        if (addMobiles_) {
            body["addMobiles"] = *addMobiles_;
            if (removeMobiles_) {
                body["removeMobiles"] = *removeMobiles_;
                // Reached only when both lists are set, so a caller who needs the flag sent must
                // set both, even if empty.
                body["initFlag"] = initFlag_;
            }
        }
    }
    packBody(std::move(body));
}

void ProtocolMaintainContactMobiles::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    registeredMobileArray_ = WireFields::texts(reply, "registeredMobiles");
}

}  // namespace quenta

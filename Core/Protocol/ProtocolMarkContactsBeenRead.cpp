/*
 * Packs the ids of the contacts to mark as read.
 */
#include "Core/Protocol/ProtocolMarkContactsBeenRead.h"

#include "Core/Model/BodyFields.h"

namespace quenta {

ProtocolMarkContactsBeenRead::ProtocolMarkContactsBeenRead()
    : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolMarkContactsBeenRead::pack() {
    // An object from the start, so the body is {} rather than null if neither value is set.
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    BodyFields::put(body, "contactIds", contactIDs_);
    packBody(std::move(body));
}

}  // namespace quenta

/*
 * Builds the body that writes the user's data items, packing the shared item models at the time of
 * the call.
 */
#include "Core/Protocol/ProtocolUpdateUserData.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolUpdateUserData::ProtocolUpdateUserData() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

void ProtocolUpdateUserData::pack() {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "sessionId", sessionID());
    body["dataItemList"] = WireFields::packed(dataItemList_);
    // Moved, as the local body isn't needed afterwards.
    packBody(std::move(body));
}

}  // namespace quenta

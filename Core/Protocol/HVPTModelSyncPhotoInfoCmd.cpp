/*
 * Converts one photo change to and from its JSON command, leaving the head and the nested record
 * to the shared helpers.
 */
#include "Core/Protocol/HVPTModelSyncPhotoInfoCmd.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/SyncCommandFields.h"

namespace quenta {

nlohmann::json HVPTModelSyncPhotoInfoCmd::packJsonData() const {
    // This command has no client id, so the head is given std::nullopt in its place.
    nlohmann::json body = SyncCommandFields::head(action, std::nullopt, serverID);
    BodyFields::put(body, "photoInfo", syncPhotoInfo);
    return body;
}

void HVPTModelSyncPhotoInfoCmd::parseJsonData(const nlohmann::json& body) {
    action = WireFields::int32OrZero(body, "action");
    serverID = WireFields::integerOrZero(body, "serverRecId");
    SyncCommandFields::readRecord(body, "photoInfo", syncPhotoInfo);
}

}  // namespace quenta

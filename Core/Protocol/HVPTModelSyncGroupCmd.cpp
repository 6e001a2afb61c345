/*
 * Converts a contact group change to and from JSON, as a shared command head plus the group
 * record.
 */
#include "Core/Protocol/HVPTModelSyncGroupCmd.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/SyncCommandFields.h"

namespace quenta {

nlohmann::json HVPTModelSyncGroupCmd::packJsonData() const {
    nlohmann::json body = SyncCommandFields::head(action, clientRecID, serverRecID);
    BodyFields::put(body, "group", group);
    return body;
}

void HVPTModelSyncGroupCmd::parseJsonData(const nlohmann::json& body) {
    action = WireFields::int32OrZero(body, "action");
    clientRecID = WireFields::integerOrZero(body, "clientRecId");
    serverRecID = WireFields::integerOrZero(body, "serverRecId");
    // The record may be null after this when the body has no "group" object, so callers must test
    // it; packing such a command writes the head alone.
    SyncCommandFields::readRecord(body, "group", group);
}

}  // namespace quenta

/*
 * Converts a conversation group change to and from JSON, with the record under "qun".
 */
#include "Core/Protocol/HVPTModelSyncConversationGroupCmd.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/SyncCommandFields.h"

namespace quenta {

nlohmann::json HVPTModelSyncConversationGroupCmd::packJsonData() const {
    // The empty optional stands in for the client record id, which this command does not send.
    // Parsing does not touch clientRecID either, so it keeps its earlier value.
    nlohmann::json body = SyncCommandFields::head(action, std::nullopt, serverRecID);
    BodyFields::put(body, "qun", conversationGroup);
    return body;
}

void HVPTModelSyncConversationGroupCmd::parseJsonData(const nlohmann::json& body) {
    action = WireFields::int32OrZero(body, "action");
    serverRecID = WireFields::integerOrZero(body, "serverRecId");
    SyncCommandFields::readRecord(body, "qun", conversationGroup);
}

}  // namespace quenta

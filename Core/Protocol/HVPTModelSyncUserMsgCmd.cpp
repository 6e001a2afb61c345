#include "Core/Protocol/HVPTModelSyncUserMsgCmd.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/SyncCommandFields.h"

namespace quenta {

nlohmann::json HVPTModelSyncUserMsgCmd::packJsonData() const {
    nlohmann::json body = SyncCommandFields::head(action, clientRecID, serverRecID);
    BodyFields::put(body, "userMessage", userMsg);
    return body;
}

void HVPTModelSyncUserMsgCmd::parseJsonData(const nlohmann::json& body) {
    action = WireFields::int32OrZero(body, "action");
    clientRecID = WireFields::integerOrZero(body, "clientRecId");
    serverRecID = WireFields::integerOrZero(body, "serverRecId");
    SyncCommandFields::readRecord(body, "userMessage", userMsg);
}

}  // namespace quenta

/*
 * Converts one message change to and from JSON, and answers which values of such a command are
 * read at all. readsMember has to follow parseJsonData: a key added to one belongs in the other.
 */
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

bool HVPTModelSyncUserMsgCmd::readsMember(std::span<const std::string> keys) {
    if (keys.size() == 1) return keys[0] == "action" || keys[0] == "clientRecId" || keys[0] == "serverRecId";
    // The path {"userMessage"} alone gives false; with more keys the first is dropped and
    // HVModelMessage judges the rest.
    return keys.size() > 1 && keys[0] == "userMessage" && HVModelMessage::readsMember(keys.subspan(1));
}

}  // namespace quenta

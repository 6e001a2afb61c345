/*
 * Builds a contact synchronisation command from a stored contact and converts such commands to and
 * from JSON, as a head of action and ids followed by the contact record.
 */
#include "Core/Protocol/HVPTModelSyncContactCmd.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/SyncCommandFields.h"

namespace quenta {

std::shared_ptr<HVPTModelSyncContactCmd> HVPTModelSyncContactCmd::dbContactToPtSyncCmd(
    const std::shared_ptr<HVModelContact>& contact) {
    if (!contact) return nullptr;
    auto command = std::make_shared<HVPTModelSyncContactCmd>();
    // With mark 2, contactID 15 and no serverID, the head becomes action 2, clientRecID 15 and
    // serverRecID 0. A contact without a mark gets action 0, an add.
    command->action = static_cast<int32_t>(contact->mark().value_or(0));
    command->clientRecID = contact->contactID().value_or(0);
    command->serverRecID = contact->serverID().value_or(0);
    // The record is shared while the head values were copied above, so a contact changed before
    // packing goes out with its new fields under the old action and ids.
    command->contact = contact;
    return command;
}

nlohmann::json HVPTModelSyncContactCmd::packJsonData() const {
    nlohmann::json body = SyncCommandFields::head(action, clientRecID, serverRecID);
    BodyFields::put(body, "contact", contact);
    return body;
}

void HVPTModelSyncContactCmd::parseJsonData(const nlohmann::json& body) {
    action = WireFields::int32OrZero(body, "action");
    clientRecID = WireFields::integerOrZero(body, "clientRecId");
    serverRecID = WireFields::integerOrZero(body, "serverRecId");
    SyncCommandFields::readRecord(body, "contact", contact);
}

}  // namespace quenta

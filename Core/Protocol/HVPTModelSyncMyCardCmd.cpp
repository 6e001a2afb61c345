/*
 * Converts a change of the user's own card to and from JSON. The card is held in its own type but
 * travels as a common contact card, so both directions go through a conversion.
 */
#include "Core/Protocol/HVPTModelSyncMyCardCmd.h"

#include "Core/Protocol/SyncCommandFields.h"

namespace quenta {

nlohmann::json HVPTModelSyncMyCardCmd::packJsonData() const {
    nlohmann::json body = SyncCommandFields::head(action, clientRecID, serverRecID);
    // The test keeps a null card away from the conversion, and the key is then left out.
    if (card) body["card"] = HVModelMySelfCard::mySelfCardToCommonCard(card)->packJsonData();
    return body;
}

void HVPTModelSyncMyCardCmd::parseJsonData(const nlohmann::json& body) {
    action = WireFields::int32OrZero(body, "action");
    clientRecID = WireFields::integerOrZero(body, "clientRecId");
    serverRecID = WireFields::integerOrZero(body, "serverRecId");
    // The record is read into a temporary common card first; if none was read, card becomes null
    // and does not keep its previous value.
    std::shared_ptr<HVModelContactCard> businessCard;
    SyncCommandFields::readRecord(body, "card", businessCard);
    card = businessCard ? HVModelMySelfCard::commonCardToMySelfCard(businessCard) : nullptr;
}

}  // namespace quenta

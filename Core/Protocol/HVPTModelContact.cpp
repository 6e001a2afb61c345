/*
 * Maps a contact and its two nested cards to and from JSON. The two directions are not mirror
 * images: "exchangeTime" is taken in but not sent back, so a contact that is packed and parsed
 * again ends with 0 there.
 */
#include "Core/Protocol/HVPTModelContact.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelContact::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["id"] = ID;
    body["userId"] = userID;
    BodyFields::put(body, "activeCard", activeCard);
    BodyFields::put(body, "inactiveCard", inactiveCard);
    body["selfCardId"] = selfCardID;
    body["status"] = status;
    return body;
}

void HVPTModelContact::parseJsonData(const nlohmann::json& body) {
    ID = WireFields::integerOrZero(body, "id");
    userID = WireFields::integerOrZero(body, "userId");
    // A card pointer that was set to null is replaced before use. After parsing both cards exist
    // even if the body had neither, so a later pack writes both card keys.
    if (!activeCard) activeCard = std::make_shared<HVPTModelCard>();
    activeCard->parseJsonData(WireFields::memberOrNull(body, "activeCard"));
    if (!inactiveCard) inactiveCard = std::make_shared<HVPTModelCard>();
    inactiveCard->parseJsonData(WireFields::memberOrNull(body, "inactiveCard"));
    selfCardID = WireFields::integerOrZero(body, "selfCardId");
    exchangeTime = WireFields::integerOrZero(body, "exchangeTime");
    status = WireFields::int32OrZero(body, "status");
}

}  // namespace quenta

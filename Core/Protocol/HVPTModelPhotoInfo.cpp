/*
 * Converts a reference to a card's photo to and from JSON.
 */
#include "Core/Protocol/HVPTModelPhotoInfo.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelPhotoInfo::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["cardId"] = cardID;
    body["photoType"] = photoType;
    BodyFields::put(body, "resourceId", resID);
    return body;
}

void HVPTModelPhotoInfo::parseJsonData(const nlohmann::json& body) {
    cardID = WireFields::integerOrZero(body, "cardId");
    // A missing type reads as 0, not -1, so a body without the key is not taken for a head photo.
    photoType = WireFields::int32OrZero(body, "photoType");
    resID = WireFields::text(body, "resourceId");
}

}  // namespace quenta

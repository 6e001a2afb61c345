/*
 * Converts a contact group and its list of contact ids to and from JSON.
 */
#include "Core/Protocol/HVPTModelGroup.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelGroup::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["id"] = ID;
    body["userId"] = userID;
    BodyFields::put(body, "name", name);
    body["status"] = status;
    BodyFields::put(body, "contactIds", contactIDsArray);
    return body;
}

void HVPTModelGroup::parseJsonData(const nlohmann::json& body) {
    ID = WireFields::integerOrZero(body, "id");
    userID = WireFields::integerOrZero(body, "userId");
    name = WireFields::text(body, "name");
    status = WireFields::int32OrZero(body, "status");
    // The list is dropped first so that a missing or non-array "contactIds" leaves it unset, and
    // packing then omits the key. An empty array gives a set, empty list instead, which packs as
    // [].
    contactIDsArray.reset();
    if (WireFields::memberOrNull(body, "contactIds").is_array())
        contactIDsArray = WireFields::integers(body, "contactIds");
}

}  // namespace quenta

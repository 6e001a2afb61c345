/*
 * Converts a contact's online status to and from the flat JSON entry that carries it.
 */
#include "Core/Protocol/HVPTModelContactOnlineStatus.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelContactOnlineStatus::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["contactId"] = contactID;
    body["onlineStatus"] = onlineStatus;
    BodyFields::put(body, "loginName", loginName);
    return body;
}

void HVPTModelContactOnlineStatus::parseJsonData(const nlohmann::json& body) {
    // After parsing, 0 in either number can mean a sent 0 or a missing key; the model does not
    // record which.
    contactID = WireFields::integerOrZero(body, "contactId");
    onlineStatus = WireFields::int32OrZero(body, "onlineStatus");
    loginName = WireFields::text(body, "loginName");
}

}  // namespace quenta

/*
 * Converts a contact's update mark to and from a JSON entry of two numbers.
 */
#include "Core/Protocol/HVPTModelContactUpdateMark.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelContactUpdateMark::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["contactId"] = contactID;
    body["updateMark"] = updateMark;
    return body;
}

void HVPTModelContactUpdateMark::parseJsonData(const nlohmann::json& body) {
    // A missing key reads as 0, so afterwards it looks the same as a 0 that was sent.
    contactID = WireFields::integerOrZero(body, "contactId");
    updateMark = WireFields::int32OrZero(body, "updateMark");
}

}  // namespace quenta

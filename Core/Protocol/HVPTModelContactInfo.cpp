/*
 * Converts one recipient's send result to and from JSON.
 */
#include "Core/Protocol/HVPTModelContactInfo.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelContactInfo::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["sendResult"] = sendResult;
    BodyFields::put(body, "value", value);
    return body;
}

void HVPTModelContactInfo::parseJsonData(const nlohmann::json& body) {
    sendResult = WireFields::int32OrZero(body, "sendResult");
    value = WireFields::text(body, "value");
    // The key differs from the field name, and packing leaves it out, so the id is lost if the
    // model is packed and parsed again.
    msgServerID = WireFields::integerOrZero(body, "userMessageId");
}

}  // namespace quenta

/*
 * Converts one contact way of a card to and from a flat JSON object.
 */
#include "Core/Protocol/HVPTModelContactWay.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelContactWay::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["id"] = ID;
    body["type"] = type;
    BodyFields::put(body, "name", name);
    BodyFields::put(body, "value", value);
    // Both flags travel as numbers under keys without the "is" prefix, not as JSON true or false.
    // They are held as int32_t, so a value such as 2 is written as 2 and not reduced to 1.
    body["bound"] = isBound;
    body["registered"] = isRegistered;
    return body;
}

void HVPTModelContactWay::parseJsonData(const nlohmann::json& body) {
    ID = WireFields::integerOrZero(body, "id");
    type = WireFields::int32OrZero(body, "type");
    name = WireFields::text(body, "name");
    value = WireFields::text(body, "value");
    isBound = WireFields::int32OrZero(body, "bound");
    isRegistered = WireFields::int32OrZero(body, "registered");
}

}  // namespace quenta

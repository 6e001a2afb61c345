/*
 * Converts a name and value pair to and from JSON.
 */
#include "Core/Protocol/HVPTModelDataItem.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelDataItem::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "itemName", name);
    BodyFields::put(body, "itemValue", value);
    return body;
}

void HVPTModelDataItem::parseJsonData(const nlohmann::json& body) {
    name = WireFields::text(body, "itemName");
    // The value stays text here even when it holds a number, so turning it into one is left to the
    // reader of the item.
    value = WireFields::text(body, "itemValue");
}

}  // namespace quenta

/*
 * Carries one option between its fields and JSON, using the same four keys in both directions. The
 * pack starts from an explicit empty object, so an option with nothing set is written as {} and
 * not as null.
 */
#include "Core/Model/HVModelActivityOption.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"

namespace quenta {

nlohmann::json HVModelActivityOption::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "id", optionID);
    BodyFields::put(body, "content", content);
    BodyFields::put(body, "number", number);
    BodyFields::put(body, "resourceId", resourceId);
    return body;
}

void HVModelActivityOption::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    optionID = JsonFields::int64(body, "id");
    content = JsonFields::text(body, "content");
    resourceId = JsonFields::text(body, "resourceId");
    number = JsonFields::int64(body, "number");
}

}  // namespace quenta

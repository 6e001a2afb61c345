#include "Core/Model/HVModelActivityOption.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

nlohmann::json HVModelActivityOption::packJsonData() const {
    using JsonFields::putIfPresent;
    JsonFields::Json body = JsonFields::Json::object();
    putIfPresent(body, "id", optionID);
    putIfPresent(body, "content", content);
    putIfPresent(body, "number", number);
    putIfPresent(body, "resourceId", resourceId);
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

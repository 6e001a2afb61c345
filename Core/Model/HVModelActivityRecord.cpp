/*
 * Carries one choice between its fields and JSON, with the same four keys both ways. Fields start
 * unset, so a fresh record packs as {}, while a field set to 0 is still written as 0.
 */
#include "Core/Model/HVModelActivityRecord.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"

namespace quenta {

nlohmann::json HVModelActivityRecord::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "id", recordID);
    BodyFields::put(body, "createTime", createTime);
    BodyFields::put(body, "loginName", loginName);
    BodyFields::put(body, "optionId", optionID);
    return body;
}

void HVModelActivityRecord::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    recordID = JsonFields::int64(body, "id");
    optionID = JsonFields::int64(body, "optionId");
    loginName = JsonFields::text(body, "loginName");
    createTime = JsonFields::int64(body, "createTime");
}

}  // namespace quenta

#include "Core/Model/HVModelActivityRecord.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

nlohmann::json HVModelActivityRecord::packJsonData() const {
    using JsonFields::putIfPresent;
    JsonFields::Json body = JsonFields::Json::object();
    putIfPresent(body, "id", recordID);
    putIfPresent(body, "createTime", createTime);
    putIfPresent(body, "loginName", loginName);
    putIfPresent(body, "optionId", optionID);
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

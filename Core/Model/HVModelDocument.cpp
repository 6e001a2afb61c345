#include "Core/Model/HVModelDocument.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

using JsonFields::Json;

Json HVModelDocument::packJsonData() const {
    using JsonFields::putIfPresent;
    Json body = Json::object();
    putIfPresent(body, "id", documentID);
    putIfPresent(body, "createTime", createTime);
    putIfPresent(body, "modifyTime", modifyTime);
    putIfPresent(body, "creatorLoginName", creatorLoginName);
    putIfPresent(body, "documentName", documentName);
    putIfPresent(body, "mimeType", mimeType);
    putIfPresent(body, "resourceId", resourceId);
    putIfPresent(body, "showSize", showSize);
    return body;
}

void HVModelDocument::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    documentID = JsonFields::int64(body, "id");
    createTime = JsonFields::int64(body, "createTime");
    modifyTime = JsonFields::int64(body, "modifyTime");
    creatorLoginName = JsonFields::text(body, "creatorLoginName");
    documentName = JsonFields::text(body, "documentName");
    showSize = JsonFields::text(body, "showSize");
    mimeType = JsonFields::text(body, "mimeType");
    resourceId = JsonFields::text(body, "resourceId");
}

}  // namespace quenta

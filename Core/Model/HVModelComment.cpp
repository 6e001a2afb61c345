/*
 * Fills a comment from a received body. A reused object keeps nothing of its former comment once
 * an object is parsed, since each field is assigned even when its key is missing.
 */
#include "Core/Model/HVModelComment.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

void HVModelComment::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    commentID = JsonFields::int64(body, "id");
    loginName = JsonFields::text(body, "loginName");
    userId = JsonFields::text(body, "userId");
    content = JsonFields::text(body, "content");
    createTime = JsonFields::int64(body, "createTime");
    sourceCategory = JsonFields::int64(body, "sourceCategory");
    sourceId = JsonFields::int64(body, "sourceId");
}

}  // namespace quenta

/*
 * Fills a favourite from a received JSON body. Each of the thirteen fields is overwritten, so a
 * reused object keeps nothing of its earlier item once the body is an object.
 */
#include "Core/Model/HVModelFavorite.h"

#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

void HVModelFavorite::parseJsonData(const JsonFields::Json& body) {
    if (!body.is_object()) return;
    favID = JsonFields::int64(body, "id");
    qunId = JsonFields::int64(body, "qunId");
    // Has to follow the favID line, because the label is built from this object's id: 12 gives
    // "favourite 12", an absent id "favourite 0".
    title = ReceivedName::capped(JsonFields::text(body, "title"), "the title",
                                 [this] { return "favourite " + std::to_string(favID.value_or(0)); });
    content = JsonFields::text(body, "content");
    sourceId = JsonFields::int64(body, "sourceId");
    sourceCategory = JsonFields::int64(body, "sourceCategory");
    createTime = JsonFields::int64(body, "createTime");
    sourceCreateTime = JsonFields::int64(body, "sourceCreateTime");
    authorName = JsonFields::text(body, "authorName");
    authorResId = JsonFields::text(body, "authorResId");
    resId = JsonFields::text(body, "resId");
    mimeType = JsonFields::text(body, "mimeType");
    attachmentName = JsonFields::text(body, "attachmentName");
}

}  // namespace quenta

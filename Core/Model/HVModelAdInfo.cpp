/*
 * Fills an advertisement from a received body; `url` has no key here and keeps its value.
 */
#include "Core/Model/HVModelAdInfo.h"

#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

void HVModelAdInfo::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    adID = JsonFields::int64(body, "id");
    // The label callback reads `adID`, so the id is parsed before the title.
    title = ReceivedName::capped(JsonFields::text(body, "title"), "the title",
                                 [this] { return "advertisement " + std::to_string(adID.value_or(0)); });
    content = JsonFields::text(body, "content");
    photoResId = JsonFields::text(body, "photoResId");
    createTime = JsonFields::int64(body, "createTime");
    modifyTime = JsonFields::int64(body, "modifyTime");
}

}  // namespace quenta

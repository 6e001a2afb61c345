/*
 * Turns the JSON list fetched for a link into preview items.
 */
#include "Core/Model/HVModelURLContent.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

void HVModelURLContent::parseJsonData(const JsonFields::Json& list) {
    if (!list.is_array()) return;
    // Filled aside and moved in at the end, so an exception part way leaves the old items in
    // place.
    std::vector<std::shared_ptr<const HVModelURLContentItem>> parsed;
    parsed.reserve(list.size());
    for (const auto& element : list) {
        if (!element.is_object()) continue;
        auto item = std::make_shared<HVModelURLContentItem>();
        item->parseJsonData(element);
        parsed.push_back(std::move(item));
    }
    items = std::move(parsed);
}

}  // namespace quenta

/*
 * Reads one link preview item from its JSON object.
 */
#include "Core/Model/HVModelURLContentItem.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

namespace {

uint8_t lowByte(const JsonFields::Json& body, std::string_view key) {
    // The cast wraps modulo 256 instead of clamping: 257 becomes 1, and -1 becomes 255.
    return static_cast<uint8_t>(JsonFields::int64(body, key).value_or(0));
}

}  // namespace

void HVModelURLContentItem::parseJsonData(const JsonFields::Json& body) {
    if (!body.is_object()) return;
    imageUrl = JsonFields::text(body, "img");
    title = JsonFields::text(body, "title");
    url = JsonFields::text(body, "link");
    type = lowByte(body, "type");
    text = JsonFields::text(body, "summary");
    flag = lowByte(body, "flag");
}

}  // namespace quenta

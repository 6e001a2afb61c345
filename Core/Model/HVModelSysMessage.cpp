/*
 * Reads a service notice from its JSON body and later rebuilds the contact card it may carry.
 * Nested objects are kept as JSON text in the message, and getContactCard parses that text again
 * on demand.
 */
#include "Core/Model/HVModelSysMessage.h"

#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"
#include "Platform/Foundation/JsonDocument.h"

namespace quenta {

using JsonFields::Json;

namespace {

// The compact JSON text of an object or list under `key`; nothing for any other value.
std::optional<std::string> jsonTextOf(const Json& body, std::string_view key) {
    const Json* value = JsonFields::member(body, key);
    if (!value || !(value->is_object() || value->is_array())) return std::nullopt;
    // The replace handler substitutes invalid UTF-8, where the default one would throw. The -1
    // keeps the text on one line.
    return value->dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool carriesParamId(std::optional<int64_t> type) {
    // An empty type equals none of these numbers, so it gives false.
    return type == 1 || type == 2 || type == 4 || type == 5;
}

}  // namespace

void HVModelSysMessage::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    sysMsgID = JsonFields::int64(body, "id");
    createTime = JsonFields::int64(body, "createTime");
    type = JsonFields::int64(body, "type");
    fromCardJsonData = jsonTextOf(body, "fromCard");
    msg = JsonFields::text(body, "message");
    fromAlias = ReceivedName::capped(JsonFields::text(body, "fromName"), "the sender's name",
                                     [this] { return "system message " + std::to_string(sysMsgID.value_or(0)); });
    fromCode = JsonFields::text(body, "from");
    toCode = JsonFields::text(body, "to");
    paramJsonData = jsonTextOf(body, "param");
    mark = 2;
    // Depends on type being read above. With "param" 17, type 4 gives paramID 17 and type 3 leaves
    // it empty; paramJsonData is empty in both cases.
    paramID = carriesParamId(type) ? JsonFields::integerValue(body, "param") : std::nullopt;
}

std::shared_ptr<HVModelContactCard> HVModelSysMessage::getContactCard() const {
    auto card = std::make_shared<HVModelContactCard>();
    // Parsed anew on each call, so changes to a returned card do not reach the message.
    if (paramJsonData) card->parseJsonData(JsonDocument::parse(*paramJsonData));
    return card;
}

}  // namespace quenta

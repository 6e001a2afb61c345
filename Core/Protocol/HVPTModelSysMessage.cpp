/*
 * Fills the fields of a system message from a JSON body; packing gives an empty object whatever
 * the fields hold, so a message does not survive a round trip.
 */
#include "Core/Protocol/HVPTModelSysMessage.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

namespace {
// The types whose "param" is the id of the record they are about.
bool paramIsIdentifier(int32_t type) { return type == 1 || type == 2 || type == 4 || type == 5; }
}  // namespace

nlohmann::json HVPTModelSysMessage::packJsonData() const { return nlohmann::json::object(); }

void HVPTModelSysMessage::parseJsonData(const nlohmann::json& body) {
    sysMsgID = WireFields::integer(body, "id");
    createTime = WireFields::integerOrZero(body, "createTime");
    type = WireFields::int32OrZero(body, "type");
    fromCardJsonData = WireFields::jsonText(body, "fromCard");
    msg = WireFields::text(body, "message");
    fromAlias = WireFields::text(body, "fromName");
    fromCode = WireFields::text(body, "from");
    toCode = WireFields::text(body, "to");
    paramJsonData = WireFields::jsonText(body, "param");
    // Needs `type` from above: type 4 takes the id from "param", type 3 leaves paramID unset, and
    // paramJsonData is read either way.
    paramID = paramIsIdentifier(type) ? WireFields::integer(body, "param") : std::nullopt;
}

}  // namespace quenta

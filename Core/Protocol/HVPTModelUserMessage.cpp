/*
 * Converts a chat message between its fields and the wire JSON, with the text encoded on the way
 * out and passed through decodedText on the way in. The two directions do not mirror each other:
 * commentCount is only read, and attachmentDataBase64 is neither written nor cleared.
 */
#include "Core/Protocol/HVPTModelUserMessage.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/Base64.h"

namespace quenta {

namespace {
// The text of a "message" value; the empty text when there is none or it is not Base64. Line
// breaks inside the Base64 text are skipped by the decoder; malformed UTF-8 reads as U+FFFD.
std::string decodedText(const std::optional<std::string>& encoded) {
    // An absent value and a failed decoding both end as an empty optional, so one check below
    // covers both.
    const auto bytes = encoded ? Base64::decode(*encoded) : std::nullopt;
    if (!bytes) return {};
    // The repair has to follow the decoding, because malformed UTF-8 only shows in the decoded
    // bytes.
    return UnicodeText::repaired(asText(*bytes));
}
}  // namespace

nlohmann::json HVPTModelUserMessage::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["id"] = ID;
    body["userId"] = userID;
    body["messageType"] = messageType;
    body["contentType"] = contentType;
    body["category"] = category;
    body["refId"] = refId;
    body["direction"] = direction;
    BodyFields::put(body, "selfInfo", selfInfo);
    // An unset list leaves the key out, while a list that is set but empty is still written.
    if (contacts) body["contactInfos"] = WireFields::packed(*contacts);
    // The text "Hi" travels as "SGk=".
    if (msg) body["message"] = Base64::encode(std::string_view(*msg));
    BodyFields::put(body, "mimeType", mimeType);
    BodyFields::put(body, "attachmentResId", attachmentResId);
    body["status"] = status;
    body["sendTime"] = sendTime;
    body["sendingState"] = sendingState;
    body["beenRead"] = beenRead;
    BodyFields::put(body, "dialogId", dialogId);
    BodyFields::put(body, "attachmentName", attachmentName);
    return body;
}

void HVPTModelUserMessage::parseJsonData(const nlohmann::json& body) {
    ID = WireFields::integerOrZero(body, "id");
    userID = WireFields::integerOrZero(body, "userId");
    messageType = WireFields::int32OrZero(body, "messageType");
    contentType = WireFields::int32OrZero(body, "contentType");
    category = WireFields::int32OrZero(body, "category");
    refId = WireFields::integerOrZero(body, "refId");
    direction = WireFields::int32OrZero(body, "direction");
    selfInfo = WireFields::text(body, "selfInfo");
    // Cleared first, so a body without an array leaves the recipients unset instead of keeping
    // those of an earlier parse.
    contacts.reset();
    if (WireFields::memberOrNull(body, "contactInfos").is_array()) {
        contacts = WireFields::models<HVPTModelContactInfo>(body, "contactInfos");
    }
    // decodedText returns a plain string, so msg is set after every parse, and packing the message
    // again writes "message" even if the body had none.
    msg = decodedText(WireFields::text(body, "message"));
    mimeType = WireFields::text(body, "mimeType");
    attachmentResId = WireFields::text(body, "attachmentResId");
    status = WireFields::int32OrZero(body, "status");
    sendTime = WireFields::integerOrZero(body, "sendTime");
    sendingState = WireFields::int32OrZero(body, "sendingState");
    beenRead = WireFields::int32OrZero(body, "beenRead");
    dialogId = WireFields::text(body, "dialogId");
    attachmentName = WireFields::text(body, "attachmentName");
    commentCount = WireFields::int32OrZero(body, "commentCount");
}

}  // namespace quenta

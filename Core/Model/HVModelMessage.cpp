/*
 * Converts a chat message to and from its JSON body and compares messages. The two directions are
 * not mirror images: the send time is read but not written, and groupID and address are worked out
 * while reading, from the dialog id, the recipients and, for some of the user's own messages, the
 * login number. readsMember repeats the keys that parsing reads, so the two have to change
 * together.
 */
#include "Core/Model/HVModelMessage.h"

#include <algorithm>

#include "Core/Model/BodyFields.h"
#include "Core/Model/HVModelLookups.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/DialogId.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/Base64.h"

namespace quenta {

using JsonFields::Json;

namespace {

// The text of a "message" value: Base64 of UTF-8 bytes, line breaks allowed; malformed UTF-8
// reads as U+FFFD. Anything that is not Base64 reads as the empty text.
std::string decodeMessageText(const std::optional<std::string>& encoded) {
    if (!encoded) return {};
    const auto bytes = Base64::decode(*encoded);
    if (!bytes) return {};
    return UnicodeText::repaired(asText(*bytes));
}

}  // namespace

HVModelMessage::HVModelMessage() : messageType(code(MessageKind::group)), category(0) {}

std::shared_ptr<HVModelMessage> HVModelMessage::msgWithContent(std::string_view text) {
    if (text.empty()) return nullptr;
    auto message = std::make_shared<HVModelMessage>();
    message->msgText = std::string(text);
    message->msgID = message->groupID = message->readed = message->state = message->contentType = 0;
    // The 0 replaces the group kind set by the constructor, so kind() reads as display.
    message->messageType = message->category = message->serverID = message->refId = 0;
    return message;
}

std::string HVModelMessage::timeStr() const {
    return CoreUtils::getTimeStringWithDate(CoreUtils::getDateFormatWithLong(date.value_or(0)));
}

std::string HVModelMessage::dateStr() const {
    return CoreUtils::getMonthDayStringWithDateEx(CoreUtils::getDateFormatWithLong(date.value_or(0)));
}

Json HVModelMessage::packJsonData() const {
    Json body = Json::object();
    BodyFields::put(body, "id", serverID);
    BodyFields::put(body, "messageType", messageType);
    BodyFields::put(body, "category", category);
    BodyFields::put(body, "refId", refId);
    BodyFields::put(body, "contentType", contentType);
    BodyFields::put(body, "direction", flags);
    BodyFields::put(body, "status", status);
    BodyFields::put(body, "sendingState", state);
    BodyFields::put(body, "beenRead", readed);
    BodyFields::put(body, "selfInfo", selfMobile);
    // The dialog id travels twice: under its own key and as the value of the single recipient.
    // Without a dialogId the recipient still goes out, holding only sendResult.
    Json recipient = {{"sendResult", 0}};
    BodyFields::put(recipient, "value", dialogId);
    body["contactInfos"] = Json::array({std::move(recipient)});
    BodyFields::put(body, "dialogId", dialogId);
    // Written even when msgText is absent, as the encoding of an empty text, so reading it back
    // gives an empty text and not an absent one.
    body["message"] = Base64::encode(std::string_view(msgText.value_or(std::string())));
    BodyFields::put(body, "mimeType", mimeType);
    BodyFields::put(body, "attachmentResId", attachResID);
    BodyFields::put(body, "attachmentName", attachmentName);
    BodyFields::put(body, "commentCount", commentCount);
    return body;
}

void HVModelMessage::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    serverID = JsonFields::int64(body, "id");
    messageType = JsonFields::int64(body, "messageType");
    category = JsonFields::int64(body, "category");
    refId = JsonFields::int64(body, "refId");
    contentType = JsonFields::int64(body, "contentType");
    dialogId = JsonFields::text(body, "dialogId");
    // Derived from dialogId, which has to be read first; the body has no separate key for it.
    groupID = dialogId ? DialogId::groupIdReceived(*dialogId) : 0;
    flags = JsonFields::int64(body, "direction");
    selfMobile = JsonFields::text(body, "selfInfo");

    // The last recipient decides: its value is the address unless it names this very group, where
    // the user's own messages take the user's own number.
    if (const Json* recipients = JsonFields::array(body, "contactInfos")) {
        // Needs messageType, dialogId and flags parsed already. In a group message with direction
        // 1, a recipient equal to dialogId sets address to the login number; with direction 2 the
        // same recipient leaves address as it was. Since address is not cleared first, a body
        // without recipients also keeps the earlier value.
        for (const Json& recipient : *recipients) {
            const auto value = JsonFields::text(recipient, "value");
            if (kind() == MessageKind::personal || (dialogId && value != dialogId)) {
                address = value;
            } else if (flags == 1) {
                address = HVModelLookups::loginMobileNumber();
            }
        }
    }

    msgText = decodeMessageText(JsonFields::text(body, "message"));
    mimeType = JsonFields::text(body, "mimeType");
    attachResID = JsonFields::text(body, "attachmentResId");
    attachmentName = JsonFields::text(body, "attachmentName");
    // Here and for state a missing key reads as 0, while the numbers around them become absent.
    status = JsonFields::int64(body, "status").value_or(0);
    state = JsonFields::int64(body, "sendingState").value_or(0);
    date = JsonFields::int64(body, "sendTime");
    readed = JsonFields::int64(body, "beenRead");
    commentCount = JsonFields::int64(body, "commentCount");
}

bool HVModelMessage::readsMember(std::span<const std::string> keys) {
    static constexpr std::string_view kRead[] = {
        "id", "messageType", "category", "refId", "contentType", "dialogId", "direction", "selfInfo", "message",
        "mimeType", "attachmentResId", "attachmentName", "status", "sendingState", "sendTime", "beenRead", "commentCount"};
    // A recipient path needs both parts: "contactInfos" followed by "value" is read, while
    // "contactInfos" alone or followed by "sendResult" is not.
    if (keys.size() == 2) return keys[0] == "contactInfos" && keys[1] == "value";
    return keys.size() == 1 && std::find(std::begin(kRead), std::end(kRead), keys[0]) != std::end(kRead);
}

bool HVModelMessage::isEqual(const HVModelMessage& other) const {
    if (this == &other) return true;
    // The presence tests matter because two absent optionals compare equal: without them, two
    // messages that both lack a msgID would count as the same.
    return (msgID && msgID == other.msgID) || (serverID && serverID == other.serverID);
}

}  // namespace quenta

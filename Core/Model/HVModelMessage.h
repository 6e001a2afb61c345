#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/MessageKinds.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

class HVChatData;

// One chat message: one-to-one, group or microblog post. Copying copies every field and shares
// the display model `chatData`.
class HVModelMessage {
public:
    // `messageType` 2 (group) and `category` 0; every other field absent.
    HVModelMessage();

    // A display-only message holding `text`, its ids, flags and kinds 0; null for an empty text.
    static std::shared_ptr<HVModelMessage> msgWithContent(std::string_view text);

    Number msgID;         // local row id; absent or 0 until stored
    Number date;          // send time, ms since 1970 ("sendTime")
    Number flags;         // 1 sent by the user, 2 received ("direction")
    Number readed;        // 0 unread, 1 read ("beenRead")
    Text address;         // peer's mobile (one-to-one) or sender's mobile (group)
    Number groupID;       // the group's id, from a group dialog id; 0 otherwise
    Text msgText;         // travels as Base64 of its UTF-8 bytes
    Number state;         // a SendState code ("sendingState"); read and set through sendState()
    Number serverID;      // the service's id ("id")
    Number status;        // the service's status code of the message
    Text selfMobile;      // the sender's own mobile as the service gives it ("selfInfo")
    Number contentType;   // 0 text, 1 attachment, 2 link content
    Number messageType;   // a MessageKind code; read and set through kind()
    std::optional<std::vector<std::string>> mobilesList;
    Text attachResID;     // "attachmentResId"
    Number category;      // 0 ordinary, 1 notice, 2 activity, 3 vote, 4 survey, 7 conference
    Number refId;         // id of the item a card message stands for
    Text attachmentName;
    Text mimeType;        // e.g. "image/jpeg"; "voice" for voice messages
    Number commentCount;  // comments on a microblog post
    Text dialogId;        // the text form of a DialogId
    std::shared_ptr<HVChatData> chatData;  // the conversation screen's display model

    // Display time ("HH:mm") and day ("MM月dd日", with the year before it outside the current
    // year) of `date` in the device's time zone, made when read; an absent date reads as 0.
    std::string timeStr() const;
    std::string dateStr() const;

    // The kind and send state; an absent value reads as 0 (display, sent).
    MessageKind kind() const { return static_cast<MessageKind>(messageType.value_or(0)); }
    void setKind(MessageKind kind) { messageType = code(kind); }
    SendState sendState() const { return static_cast<SendState>(state.value_or(0)); }
    void setSendState(SendState sendState) { state = code(sendState); }

    nlohmann::json packJsonData() const;
    // Reads a message body; an argument that is not a JSON object changes nothing.
    void parseJsonData(const nlohmann::json& body);
    // Whether parseJsonData reads the value at `keys`, from the body down (a recipient's "value"
    // is {"contactInfos", "value"}).
    static bool readsMember(std::span<const std::string> keys);

    // The same message: equal `msgID`s or equal `serverID`s (absent ids equal nothing).
    bool isEqual(const HVModelMessage& other) const;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quenta {

// A notice of the service to the user (for example a card sent by another user).
class HVModelSysMessage {
public:
    std::optional<int64_t> sysMsgID;  // "id"; also the row key
    std::optional<int64_t> createTime;
    std::optional<int64_t> type;      // kind as the service numbers it
    std::optional<std::string> msg;   // "message"
    std::optional<int64_t> fromCardID;  // kept by the database side
    std::optional<std::string> fromCardJsonData;  // the sender's card as JSON text ("fromCard")
    std::optional<std::string> fromAlias;  // "fromName"
    std::optional<std::string> fromCode;   // "from"
    std::optional<std::string> toCode;     // "to"
    std::optional<std::string> paramJsonData;  // "param" as JSON text, when an object or list
    std::optional<int64_t> mark;       // 2 unread, 0 read
    std::optional<int64_t> paramID;    // "param" itself, for kinds 1, 2, 4 and 5
    std::optional<int64_t> replyCode;
    std::optional<int64_t> updateTime;  // kept by the database side

    // Reads a body and marks the message unread; an argument that is not a JSON object changes
    // nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

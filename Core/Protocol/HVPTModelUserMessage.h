#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelContactInfo.h"

namespace quenta {

// A chat message as the wire carries it. Its text travels as Base64 of its UTF-8 bytes.
struct HVPTModelUserMessage {
    int64_t ID = 0;      // "id"
    int64_t userID = 0;  // "userId"
    int32_t messageType = 0;
    int32_t contentType = 0;
    int32_t category = 0;
    int64_t refId = 0;  // the full 64-bit id
    int32_t direction = 0;
    Text selfInfo;
    std::optional<std::vector<std::shared_ptr<HVPTModelContactInfo>>> contacts;  // "contactInfos"
    Text msg;                                                                    // "message", Base64 on the wire
    Text attachmentDataBase64;                                                   // not carried
    Text mimeType;
    Text attachmentResId;
    int32_t status = 0;
    int64_t sendTime = 0;
    int32_t sendingState = 0;
    int32_t beenRead = 0;
    Text dialogId;
    Text attachmentName;
    int32_t commentCount = 0;  // read, never written

    // Every number (but "commentCount"), every text that is set, and the recipients when set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field. A "message" that is
    // absent, not Base64 or not UTF-8 reads as the empty text.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

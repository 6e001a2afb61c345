#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelConversationGroupMember.h"

namespace quenta {

// A group conversation with its members, as the wire carries it.
struct HVPTModelConversationGroup {
    // A group conversation of the ordinary type.
    static constexpr int32_t kDefaultType = 2;

    Text dialogID;  // "dialogId"
    int64_t createTime = 0;
    std::vector<std::shared_ptr<HVPTModelConversationGroupMember>> groupMemberList;  // "members"
    int64_t conversationGroupID = 0;                                                 // "id"
    Text creatorName;
    int64_t creatorUserID = 0;  // "creatorUserId"
    Text creatorLoginName;
    Text groupRemarkName;        // "nameByUser"
    Text conversationName;       // "name"
    Text groupHeaderResourceID;  // "photoResId"
    int32_t type = kDefaultType;
    int32_t mode = 0;
    int32_t vipFlag = 0;
    int32_t vipCapacity = 0;
    int32_t accountType = 0;
    int32_t maintainType = 0;
    Text payAccount;
    int32_t privacyFlag = 0;
    Text sign;

    // "id", "dialogId" and "name" (the empty text when unset), "type", "members", "createTime",
    // "creatorUserId", "vipFlag", "accountType", "mode", "maintainType" and "privacyFlag" always;
    // "vipCapacity" when not 0, "sign" when not empty, the other texts when set.
    nlohmann::json packJsonData() const;
    // Anything but an object changes nothing. "type" is read only when present (the type is kept
    // otherwise); any other missing key clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/RecordTypes.h"
#include "Platform/Foundation/Bytes.h"

namespace quenta {

// One conversation group ("qun") with its settings and members. Copying shares `msgNewest` and
// the member objects (in a list of its own).
class HVModelMessageGroup {
public:
    static constexpr int64_t kMicroblogMode = 11;  // the `mode` of a microblog group

    Number type;            // 2 when a parsed body has none
    Number mode;            // 0 offline members by SMS, 3 online only, 2 mass-send, 11 microblog
    Number msgGroupID;      // the group's id ("id")
    Number unReadedCount;   // local only
    std::shared_ptr<HVModelMessage> msgNewest;  // local only
    Text converDialogID;    // "Qun-" and the id ("dialogId")
    Number converType;      // local only
    Number converGroupCreateTime;
    Text converGroupRemarkName;  // the user's own name for the group ("nameByUser")
    Text converGroupCreatorName;
    Number converGroupCreatorUserID;
    Text converGroupCreatorLoginName;
    Text converGroupHeaderResourceID;  // "photoResId"
    Number updateTime;      // local only
    Number converGroupVipFlag;      // 1 paid group
    Number converGroupVipCapacity;  // 25, 50 or 100; -1 no limit
    Number accountType;     // SMS paid by 0 the user, 2 an organisation
    std::optional<Bytes> updateConverGroupImgData;  // a new head picture to upload; local only
    Number maintainType;    // 0 every member manages, 1 managers only
    Text payAccount;        // a mobile, or "Org-" and an organisation id
    Number privacyFlag;     // 1 hides the members' numbers
    Text sign;
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> groupMemberList;  // "members"
    bool isForbitSMS = false;    // the user takes no SMS of the group; local only
    bool selfIsManager = false;  // the user created or manages the group; local only

    // The name; when it is absent or empty it is filled from the stored members' names (or login
    // names), joined by ",", and stays empty while the group has no stored members.
    const std::string& converGroupName();
    void setConverGroupName(Text name) { converGroupName_ = std::move(name); }

    // Newest message first: -1 when this group's newest message is newer than the other's, 1 when
    // older, 0 when their times are equal; a group without a newest message goes after every
    // group (1 against one without as well).
    int compareByNewestMsg(const HVModelMessageGroup& other) const;

    // Packs the name as converGroupName() reads it, without keeping a name made from the members.
    nlohmann::json packJsonData() const;
    // Reads a group body; an argument that is not a JSON object changes nothing. Local-only
    // fields keep their values.
    void parseJsonData(const nlohmann::json& body);

private:
    // The stored members' names (or login names) joined by ","; empty without an id or members.
    std::string nameOfStoredMembers() const;

    Text converGroupName_;
};

}  // namespace quenta

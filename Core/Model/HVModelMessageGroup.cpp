#include "Core/Model/HVModelMessageGroup.h"

#include "Core/Model/HVModelLookups.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/RecordLists.h"

namespace quenta {

using JsonFields::Json;

const std::string& HVModelMessageGroup::converGroupName() {
    if (!converGroupName_ || converGroupName_->empty()) converGroupName_ = nameOfStoredMembers();
    return *converGroupName_;
}

std::string HVModelMessageGroup::nameOfStoredMembers() const {
    std::string name;
    if (!msgGroupID) return name;
    const auto members = HVModelLookups::current()->getMembersByGroupID(*msgGroupID);
    for (size_t index = 0; index < members.size(); ++index) {
        if (index > 0) name += ',';
        if (!members[index]) continue;
        const auto& member = *members[index];
        name += member.name().value_or(member.loginName().value_or(std::string()));
    }
    return name;
}

Json HVModelMessageGroup::packJsonData() const {
    using JsonFields::putIfPresent;
    Json body = Json::object();
    putIfPresent(body, "id", msgGroupID);
    body["dialogId"] = converDialogID.value_or(std::string());
    body["name"] = converGroupName_ && !converGroupName_->empty() ? *converGroupName_ : nameOfStoredMembers();
    putIfPresent(body, "type", type);
    putIfPresent(body, "nameByUser", converGroupRemarkName);
    body["members"] = RecordLists::pack(groupMemberList);
    putIfPresent(body, "photoResId", converGroupHeaderResourceID);
    putIfPresent(body, "createTime", converGroupCreateTime);
    putIfPresent(body, "creatorUserId", converGroupCreatorUserID);
    putIfPresent(body, "creatorLoginName", converGroupCreatorLoginName);
    putIfPresent(body, "creatorName", converGroupCreatorName);
    putIfPresent(body, "vipFlag", converGroupVipFlag);
    putIfPresent(body, "vipCapacity", converGroupVipCapacity);
    putIfPresent(body, "accountType", accountType);
    putIfPresent(body, "mode", mode);
    putIfPresent(body, "maintainType", maintainType);
    putIfPresent(body, "privacyFlag", privacyFlag);
    putIfPresent(body, "payAccount", payAccount);
    if (sign && !sign->empty()) body["sign"] = *sign;
    return body;
}

void HVModelMessageGroup::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    msgGroupID = JsonFields::int64(body, "id");
    converDialogID = JsonFields::text(body, "dialogId");
    converGroupName_ = JsonFields::text(body, "name");
    type = JsonFields::int64(body, "type").value_or(2);
    converGroupHeaderResourceID = JsonFields::text(body, "photoResId");
    converGroupRemarkName = JsonFields::text(body, "nameByUser");
    groupMemberList = RecordLists::parse<HVModelMessageGroupMember>(body, "members");
    for (const auto& member : groupMemberList) member->setGroupID(msgGroupID);
    converGroupCreateTime = JsonFields::int64(body, "createTime");
    converGroupCreatorUserID = JsonFields::int64(body, "creatorUserId");
    converGroupCreatorLoginName = JsonFields::text(body, "creatorLoginName");
    converGroupCreatorName = JsonFields::text(body, "creatorName");
    converGroupVipFlag = JsonFields::int64(body, "vipFlag");
    converGroupVipCapacity = JsonFields::int64(body, "vipCapacity");
    accountType = JsonFields::int64(body, "accountType");
    mode = JsonFields::int64(body, "mode");
    maintainType = JsonFields::int64(body, "maintainType");
    payAccount = JsonFields::text(body, "payAccount");
    privacyFlag = JsonFields::int64(body, "privacyFlag");
    sign = JsonFields::text(body, "sign");
}

}  // namespace quenta

/*
 * Turns a conversation group into its JSON body and back, supplies a name for a group that has
 * none, and ranks groups by their newest message. Parsing overwrites the object in place and
 * stamps the group's id on the members it reads. A derived name comes from the members that
 * HVModelLookups finds under that id, not from groupMemberList. Reading the name through
 * converGroupName() stores the derived text in the object, while packing works it out again and
 * leaves the object as it was.
 */
#include "Core/Model/HVModelMessageGroup.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/HVModelLookups.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Model/RecordLists.h"

namespace quenta {

using JsonFields::Json;

// The reference points at converGroupName_ or at a static empty string, so copy the text if the
// name may be set or parsed again meanwhile. Once a derived name is kept, later changes to the
// stored members do not alter it.
const std::string& HVModelMessageGroup::converGroupName() {
    if (!converGroupName_ || converGroupName_->empty()) {
        // Kept only when there is one: a group shared between threads, whose name was settled
        // before it was shared, is then never written by a read.
        std::string derived = nameOfStoredMembers();
        static const std::string none;
        // Nothing is stored here, so the next call looks the members up again and can still find a
        // name.
        if (derived.empty()) return none;
        converGroupName_ = std::move(derived);
    }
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
        // value_or reacts only to an absent name. That is enough because
        // HVModelMessageGroupMember::setName never stores an empty one.
        name += member.name().value_or(member.loginName().value_or(std::string()));
    }
    return name;
}

int HVModelMessageGroup::compareByNewestMsg(const HVModelMessageGroup& other) const {
    if (!msgNewest) return 1;
    if (!other.msgNewest) return -1;
    // Times compare as unsigned 64-bit values.
    const auto mine = static_cast<uint64_t>(msgNewest->date.value_or(0));
    // A newest message without a date counts as 0 and ranks as the oldest. With dates 200 here and
    // 100 there the result is -1, so this group goes first; a date of -1 turns into the largest
    // unsigned value and ranks as newest.
    const auto theirs = static_cast<uint64_t>(other.msgNewest->date.value_or(0));
    if (mine < theirs) return 1;
    return mine > theirs ? -1 : 0;
}

Json HVModelMessageGroup::packJsonData() const {
    Json body = Json::object();
    BodyFields::put(body, "id", msgGroupID);
    body["dialogId"] = converDialogID.value_or(std::string());
    // "dialogId" and "name" are assigned directly, so both keys are in the body even when their
    // text is empty. This method is const, so it repeats the test of converGroupName() instead of
    // calling it.
    body["name"] = converGroupName_ && !converGroupName_->empty() ? *converGroupName_ : nameOfStoredMembers();
    BodyFields::put(body, "type", type);
    BodyFields::put(body, "nameByUser", converGroupRemarkName);
    body["members"] = RecordLists::pack(groupMemberList);
    BodyFields::put(body, "photoResId", converGroupHeaderResourceID);
    BodyFields::put(body, "createTime", converGroupCreateTime);
    BodyFields::put(body, "creatorUserId", converGroupCreatorUserID);
    BodyFields::put(body, "creatorLoginName", converGroupCreatorLoginName);
    BodyFields::put(body, "creatorName", converGroupCreatorName);
    BodyFields::put(body, "vipFlag", converGroupVipFlag);
    BodyFields::put(body, "vipCapacity", converGroupVipCapacity);
    BodyFields::put(body, "accountType", accountType);
    BodyFields::put(body, "mode", mode);
    BodyFields::put(body, "maintainType", maintainType);
    BodyFields::put(body, "privacyFlag", privacyFlag);
    BodyFields::put(body, "payAccount", payAccount);
    if (sign && !sign->empty()) body["sign"] = *sign;
    return body;
}

void HVModelMessageGroup::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    msgGroupID = JsonFields::int64(body, "id");
    // The label reads the id when it is called, so "id" has to be parsed before the first capped
    // text; without an id it says "group 0".
    const auto group = [this] { return "group " + std::to_string(msgGroupID.value_or(0)); };
    converDialogID = JsonFields::text(body, "dialogId");
    converGroupName_ = ReceivedName::capped(JsonFields::text(body, "name"), "the name", group);
    type = JsonFields::int64(body, "type").value_or(2);
    converGroupHeaderResourceID = JsonFields::text(body, "photoResId");
    converGroupRemarkName = ReceivedName::capped(JsonFields::text(body, "nameByUser"), "the remark name", group);
    groupMemberList = RecordLists::parse<HVModelMessageGroupMember>(body, "members");
    // A member's own body carries no group id, so it has to be set here after each parse.
    for (const auto& member : groupMemberList) member->setGroupID(msgGroupID);
    converGroupCreateTime = JsonFields::int64(body, "createTime");
    converGroupCreatorUserID = JsonFields::int64(body, "creatorUserId");
    converGroupCreatorLoginName = JsonFields::text(body, "creatorLoginName");
    converGroupCreatorName = ReceivedName::capped(JsonFields::text(body, "creatorName"), "the creator's name", group);
    converGroupVipFlag = JsonFields::int64(body, "vipFlag");
    converGroupVipCapacity = JsonFields::int64(body, "vipCapacity");
    accountType = JsonFields::int64(body, "accountType");
    mode = JsonFields::int64(body, "mode");
    maintainType = JsonFields::int64(body, "maintainType");
    payAccount = JsonFields::text(body, "payAccount");
    privacyFlag = JsonFields::int64(body, "privacyFlag");
    sign = ReceivedName::capped(JsonFields::text(body, "sign"), "the signature", group);
}

}  // namespace quenta

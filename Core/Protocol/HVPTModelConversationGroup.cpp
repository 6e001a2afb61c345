/*
 * Converts a group conversation, including its member list, to and from JSON. Packing treats unset
 * values in three ways: some texts are written as empty, others are left out, and a zero capacity
 * or empty sign is dropped. Parsing overwrites the whole group from an object, except that the
 * type survives a body without one.
 */
#include "Core/Protocol/HVPTModelConversationGroup.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelConversationGroup::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["id"] = conversationGroupID;
    // These two keys are present even for an unset text, so a receiver cannot tell an unset id or
    // name from an empty one.
    body["dialogId"] = dialogID.value_or(std::string());
    body["name"] = conversationName.value_or(std::string());
    body["type"] = type;
    BodyFields::put(body, "nameByUser", groupRemarkName);
    body["members"] = WireFields::packed(groupMemberList);
    BodyFields::put(body, "photoResId", groupHeaderResourceID);
    body["createTime"] = createTime;
    body["creatorUserId"] = creatorUserID;
    BodyFields::put(body, "creatorLoginName", creatorLoginName);
    BodyFields::put(body, "creatorName", creatorName);
    body["vipFlag"] = vipFlag;
    // Dropping 0 loses nothing, because parsing turns the missing key back into 0.
    if (vipCapacity != 0) body["vipCapacity"] = vipCapacity;
    body["accountType"] = accountType;
    body["mode"] = mode;
    body["maintainType"] = maintainType;
    body["privacyFlag"] = privacyFlag;
    BodyFields::put(body, "payAccount", payAccount);
    // A plain put would also write a sign that is set but empty; this test makes an empty sign
    // pack the same as an unset one.
    if (sign && !sign->empty()) body["sign"] = *sign;
    return body;
}

void HVPTModelConversationGroup::parseJsonData(const nlohmann::json& body) {
    // Without this return, a null body would run through the assignments below and wipe the
    // members, ids and names already held.
    if (!body.is_object()) return;
    conversationGroupID = WireFields::integerOrZero(body, "id");
    dialogID = WireFields::text(body, "dialogId");
    conversationName = WireFields::text(body, "name");
    // The presence test is needed because int32OrZero gives 0 for a missing key: a new group
    // parsed from a body without "type" stays at 2, where the bare call would make it 0.
    if (WireFields::integer(body, "type")) type = WireFields::int32OrZero(body, "type");
    groupRemarkName = WireFields::text(body, "nameByUser");
    groupMemberList = WireFields::models<HVPTModelConversationGroupMember>(body, "members");
    groupHeaderResourceID = WireFields::text(body, "photoResId");
    createTime = WireFields::integerOrZero(body, "createTime");
    creatorUserID = WireFields::integerOrZero(body, "creatorUserId");
    creatorLoginName = WireFields::text(body, "creatorLoginName");
    creatorName = WireFields::text(body, "creatorName");
    vipFlag = WireFields::int32OrZero(body, "vipFlag");
    vipCapacity = WireFields::int32OrZero(body, "vipCapacity");
    accountType = WireFields::int32OrZero(body, "accountType");
    mode = WireFields::int32OrZero(body, "mode");
    maintainType = WireFields::int32OrZero(body, "maintainType");
    privacyFlag = WireFields::int32OrZero(body, "privacyFlag");
    payAccount = WireFields::text(body, "payAccount");
    sign = WireFields::text(body, "sign");
}

}  // namespace quenta

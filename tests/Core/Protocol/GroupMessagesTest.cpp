/*
 * Checks the group messages: requests 9101 to 9115, the acknowledgements of three pushes, the
 * replies, and the pushes that report changes to a group. Requests are rows for
 * test::expectRequests, made of a factory, a type number and the expected JSON. Replies and pushes
 * are read by new messages through parse, with a frame from test::serviceFrame, or through
 * parseBody with a bare body. Several member lists arrive without a group id on the members, so
 * the tests also check that the reading message puts its group on them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocalQueryQunMembers.h"
#include "Core/Protocol/ProtocolAddWelcomeMessage.h"
#include "Core/Protocol/ProtocolConversationDismiss.h"
#include "Core/Protocol/ProtocolConversationGroupAddMember.h"
#include "Core/Protocol/ProtocolConversationGroupCreate.h"
#include "Core/Protocol/ProtocolConversationGroupExit.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyAddMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyCreate.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyMemberExit.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyUpdate.h"
#include "Core/Protocol/ProtocolConversationGroupRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupUpdate.h"
#include "Core/Protocol/ProtocolConversationGroupUpdateData.h"
#include "Core/Protocol/ProtocolConversationModifyQunMember.h"
#include "Core/Protocol/ProtocolConversationNotifyDismiss.h"
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMember.h"
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMembers.h"
#include "Core/Protocol/ProtocolConversationQueryData.h"
#include "Core/Protocol/ProtocolConversationSetQunManager.h"
#include "Core/Protocol/ProtocolQueryNoCLientMembers.h"
#include "Core/Protocol/ProtocolQueryWelcomeMessageList.h"
#include "Core/Protocol/ProtocolRemoveWelcomeMessage.h"
#include "tests/Core/Protocol/DataItems.h"
#include "tests/Core/Protocol/MessageRoundTrip.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using nlohmann::json;

// The JSON texts below spell this number out as 3000000007, since a raw string can't use the
// constant. Change both together.
constexpr int64_t kGroupId = 3'000'000'007;  // above 2^31

// Builds a member with only a login name and a name. The other fields stay unset, and so the
// expected JSON for such a member has just these two keys.
std::shared_ptr<HVModelMessageGroupMember> member(const std::string& loginName, const std::string& name) {
    auto made = std::make_shared<HVModelMessageGroupMember>();
    made->setLoginName(loginName);
    made->setName(name);
    return made;
}

using test::item;

// TEST_F takes its first argument as both the fixture class and the suite name, which is why an
// empty class is declared here; the set-up itself comes from the base.
class GroupMessagesTest : public test::ManualClockTest {};

TEST_F(GroupMessagesTest, RequestBodies) {
    test::expectRequests({
        {"9101 with sign, capacity and name",
         [] {
             // Two members don't match the body one to one: qunType is set to 9 but has no key in
             // the expected JSON, and creatorRole is never set here but is expected as 0.
             auto m = std::make_unique<ProtocolConversationGroupCreate>();
             m->setSessionID("s-1");
             m->qunMembers = {member("13900000002", "张三")};
             m->accountType = 2;
             m->payAccount = "Org-12";
             m->vipFlag = 1;
             m->vipCapacity = 100;
             m->mode = 3;
             m->qunType = 9;
             m->sign = "项目组";
             m->name = "周会";
             return m;
         },
         9101,
         R"({"sessionId": "s-1", "qunMembers": [{"loginName": "13900000002", "name": "张三"}], "accountType": 2,
             "payAccount": "Org-12", "vipFlag": 1, "mode": 3, "creatorRole": 0, "sign": "项目组",
             "vipCapacity": 100, "name": "周会"})"_json},
        {"9101 paid by the user: empty sign, capacity 0 and no name are left out",
         [] {
             // payAccount has to be set even when it is empty, since an unset one makes the
             // message refuse to pack. The zeros of accountType, vipFlag, mode and creatorRole are
             // written, while sign, vipCapacity and name disappear when empty or zero, so this
             // class has no single rule for default values.
             auto m = std::make_unique<ProtocolConversationGroupCreate>();
             m->setSessionID("s-1");
             m->payAccount = "";
             m->sign = "";
             return m;
         },
         9101,
         R"({"sessionId": "s-1", "qunMembers": [], "accountType": 0, "payAccount": "", "vipFlag": 0, "mode": 0,
             "creatorRole": 0})"_json},
        {"9102 without members or session",
         [] {
             // Unlike 9101, this request is still packed without a session; the sessionId key is
             // just left out. An empty member list is written as [] and not dropped.
             auto m = std::make_unique<ProtocolConversationGroupAddMember>();
             m->converGroupID = kGroupId;
             return m;
         },
         9102, R"({"qunId": 3000000007, "qunMembers": []})"_json},
        {"9102 skips an empty place in the list",
         [] {
             auto m = std::make_unique<ProtocolConversationGroupAddMember>();
             m->setSessionID("s-1");
             m->converGroupID = kGroupId;
             // Three places go in and two objects come out. The null pointer must neither be
             // dereferenced nor turn into a null in the array, and the members around it keep
             // their order.
             m->qunMembers = {member("13900000002", "张三"), nullptr, member("13900000003", "李四")};
             return m;
         },
         9102,
         R"({"sessionId": "s-1", "qunId": 3000000007, "qunMembers": [{"loginName": "13900000002", "name": "张三"},
             {"loginName": "13900000003", "name": "李四"}]})"_json},
        {"9103",
         [] {
             auto m = std::make_unique<ProtocolConversationGroupExit>();
             m->setSessionID("s-1");
             m->converGroupID = kGroupId;
             return m;
         },
         9103, R"({"sessionId": "s-1", "qunId": 3000000007})"_json},
        {"9104",
         [] {
             auto m = std::make_unique<ProtocolConversationGroupRemoveMember>();
             m->setSessionID("s-1");
             m->converGroupID = kGroupId;
             // removedMobiles is written under the key mobiles. The push that reports a removal
             // uses removedMobiles as its key, so the two must not be merged.
             m->removedMobiles = std::vector<std::string>{"13900000002"};
             return m;
         },
         9104, R"({"sessionId": "s-1", "qunId": 3000000007, "mobiles": ["13900000002"]})"_json},
        {"9105",
         [] {
             auto m = std::make_unique<ProtocolConversationGroupUpdate>();
             m->setSessionID("s-1");
             // A new message already owns a converGroup, which is why the fields can be set
             // without creating one first. The group is nested under qun with keys of its own:
             // msgGroupID becomes id and converDialogID becomes dialogId. The member list was
             // never filled, and it still goes out as an empty array.
             m->converGroup->msgGroupID = kGroupId;
             m->converGroup->converDialogID = "Qun-3000000007";
             m->converGroup->setConverGroupName("周会");
             m->converGroup->type = 2;
             return m;
         },
         9105,
         R"({"sessionId": "s-1", "qun": {"id": 3000000007, "dialogId": "Qun-3000000007", "name": "周会", "type": 2,
             "members": []}})"_json},
        {"9106",
         [] {
             auto m = std::make_unique<ProtocolConversationDismiss>();
             m->setSessionID("s-1");
             m->converGroupID = kGroupId;
             return m;
         },
         9106, R"({"sessionId": "s-1", "qunId": 3000000007})"_json},
        {"9107",
         [] {
             auto m = std::make_unique<ProtocolConversationQueryData>();
             m->setSessionID("s-1");
             m->converGroupID = kGroupId;
             // The names are expected in the order given, because JSON arrays compare by position.
             m->dataItemNameList =
                 std::vector<std::string>{"smsDownCount", "msgDownCount", "mute", "totalSpendHVB", "remainHVB"};
             return m;
         },
         9107,
         R"({"sessionId": "s-1", "qunId": 3000000007,
             "dataItemNames": ["smsDownCount", "msgDownCount", "mute", "totalSpendHVB", "remainHVB"]})"_json},
        {"9108 always has qunId, also without session or member",
         [] { return std::make_unique<ProtocolConversationModifyQunMember>(); }, 9108, R"({"qunId": 0})"_json},
        {"9108",
         [] {
             // The row before shows the least this class writes: a qunId of 0 and nothing else, so
             // an unset group is not caught when packing. Here session and member are set, and
             // their keys appear.
             auto m = std::make_unique<ProtocolConversationModifyQunMember>();
             m->setSessionID("s-1");
             m->converGroupID = kGroupId;
             m->converGroupMember = member("13900000002", "张三");
             // title appears in the member object only because it is set here; members from the
             // helper alone go out without it.
             m->converGroupMember->setTitle("组长");
             return m;
         },
         9108,
         R"({"sessionId": "s-1", "qunId": 3000000007,
             "qunMember": {"loginName": "13900000002", "name": "张三", "title": "组长"}})"_json},
        {"9109",
         [] {
             auto m = std::make_unique<ProtocolConversationGroupUpdateData>();
             m->setSessionID("s-1");
             m->converGroupID = kGroupId;
             // The pair's name and value travel as itemName and itemValue, the same keys that the
             // 9107 reply is read from further down.
             m->dataItemList = {item("mute", "1")};
             return m;
         },
         9109,
         R"({"sessionId": "s-1", "qunId": 3000000007,
             "dataItemList": [{"itemName": "mute", "itemValue": "1"}]})"_json},
        {"9110",
         [] {
             auto m = std::make_unique<ProtocolConversationSetQunManager>();
             m->setSessionID("s-1");
             m->qunId = kGroupId;
             // This message calls its group member qunId where most above use converGroupID; the
             // key in the body is qunId in both cases.
             m->qunMemberLoginNameList = std::vector<std::string>{"13900000002", "13900000003"};
             return m;
         },
         9110,
         R"({"sessionId": "s-1", "qunId": 3000000007,
             "qunMemberLoginNameList": ["13900000002", "13900000003"]})"_json},
        {"9111",
         [] {
             auto m = std::make_unique<ProtocolQueryNoCLientMembers>();
             m->setSessionID("s-1");
             m->qunId = kGroupId;
             return m;
         },
         9111, R"({"sessionId": "s-1", "qunId": 3000000007})"_json},
        {"9112",
         [] {
             auto m = std::make_unique<ProtocalQueryQunMembers>();
             m->setSessionID("s-1");
             m->qunId = kGroupId;
             // The list narrows the query to certain numbers. The reply carries no group id in the
             // test below, so qunId is also needed later, when the answer is read.
             m->mobiles = std::vector<std::string>{"13900000002"};
             return m;
         },
         9112, R"({"sessionId": "s-1", "qunId": 3000000007, "mobiles": ["13900000002"]})"_json},
        {"9113",
         [] {
             auto m = std::make_unique<ProtocolAddWelcomeMessage>();
             m->setSessionID("s-1");
             // The two ids test different limits: the message id is above 2^32, the group id lies
             // between 2^31 and 2^32 and would turn negative in a signed 32-bit field.
             m->messageId = 5'000'000'123;
             m->qunId = kGroupId;
             return m;
         },
         9113, R"({"sessionId": "s-1", "messageId": 5000000123, "qunId": 3000000007})"_json},
        {"9114",
         [] {
             auto m = std::make_unique<ProtocolRemoveWelcomeMessage>();
             m->setSessionID("s-1");
             m->messageId = 12;
             m->qunId = kGroupId;
             return m;
         },
         9114, R"({"sessionId": "s-1", "messageId": 12, "qunId": 3000000007})"_json},
        {"9115",
         [] {
             auto m = std::make_unique<ProtocolQueryWelcomeMessageList>();
             m->setSessionID("s-1");
             m->qunId = kGroupId;
             return m;
         },
         9115, R"({"sessionId": "s-1", "qunId": 3000000007})"_json},
        {"9201 acknowledgement",
         [] {
             // An acknowledgement answers a push under the push's own type number. Its stateCode
             // is written even if nobody sets it, as 0, while stateDesc is left out until it has
             // been set.
             auto m = std::make_unique<ProtocolConversationGroupNotifyCreate>();
             m->setSessionID("s-1");
             return m;
         },
         9201, R"({"sessionId": "s-1", "stateCode": 0})"_json},
        {"9206 acknowledgement",
         [] {
             // No session is set, so the body has no sessionId; state and text are the only keys.
             auto m = std::make_unique<ProtocolConversationNotifyDismiss>();
             m->setStateCode(1);
             m->setStateDesc("busy");
             return m;
         },
         9206, R"({"stateCode": 1, "stateDesc": "busy"})"_json},
        {"9208 acknowledgement", [] { return std::make_unique<ProtocolConversationNotifyModifyQunMembers>(); }, 9208,
         R"({"stateCode": 0})"_json},
    });
}

// Covers the two values that 9101 can't go without. In both cases packFailure names the JSON key
// that is missing and packingData returns nothing, so a caller who only looks at the data sees an
// empty result and must ask packFailure for the reason.
TEST_F(GroupMessagesTest, CreatingWithoutSessionOrPayAccountPacksNothing) {
    // payAccount is set here so that the session is the only gap; otherwise the test couldn't tell
    // which of the two was reported.
    ProtocolConversationGroupCreate withoutSession;
    withoutSession.payAccount = "";
    auto error = withoutSession.packFailure();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, "client");
    EXPECT_EQ(error->description, "The request has no value for \"sessionId\".");
    EXPECT_TRUE(withoutSession.packingData().empty());

    // The reverse case: the session is there and payAccount was never set.
    ProtocolConversationGroupCreate withoutAccount;
    withoutAccount.setSessionID("s-1");
    error = withoutAccount.packFailure();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description, "The request has no value for \"payAccount\".");
    EXPECT_TRUE(withoutAccount.packingData().empty());

    // An empty text counts as a value, which is how a group without a paying account is sent. The
    // same object is used again on purpose: the failure follows the fields as they are now and is
    // not remembered from the earlier call.
    withoutAccount.payAccount = "";
    EXPECT_FALSE(withoutAccount.packFailure().has_value());
    EXPECT_FALSE(withoutAccount.packingData().empty());
}

TEST_F(GroupMessagesTest, GroupRecordRepliesAreReadWhateverTheState) {
    // The reply fills converGroup of the message that made the request. stateDesc is an optional
    // in this class and stays unset when the key is missing, where 9105 below gives "".
    ProtocolConversationGroupCreate created;
    created.parse(test::serviceFrame(R"({"stateCode": 0, "qun": {"id": 3000000007, "dialogId": "Qun-3000000007",
        "name": "周会", "members": [{"loginName": "13900000002", "name": "张三"}]}})"_json));
    EXPECT_EQ(created.converGroup->msgGroupID, kGroupId);
    ASSERT_EQ(created.converGroup->groupMemberList.size(), 1u);
    EXPECT_FALSE(created.stateDesc().has_value());

    // State 6 is a refusal, but the group in the body is read anyway and its id 44 replaces the
    // default. A caller has to check stateCode before using converGroup, since a filled group
    // doesn't mean success.
    ProtocolConversationGroupCreate refused;
    const json refusal = R"({"stateCode": 6, "stateDesc": "余额不足", "qun": {"id": 44}})"_json;
    refused.parseBody(&refusal);
    EXPECT_EQ(refused.stateCode(), 6u);
    EXPECT_EQ(refused.converGroup->msgGroupID, 44);

    // 9105 keeps the group it sent when the reply carries none, and reads an absent text as "".
    ProtocolConversationGroupUpdate update;
    update.converGroup->msgGroupID = kGroupId;
    const json bare = R"({"stateCode": 0})"_json;
    update.parseBody(&bare);
    EXPECT_EQ(update.converGroup->msgGroupID, kGroupId);
    EXPECT_EQ(update.stateDesc(), "");

    // 9103 sides with 9101 here: an absent text is unset, not empty.
    ProtocolConversationGroupExit exit;
    exit.parseBody(&bare);
    EXPECT_FALSE(exit.stateDesc().has_value());

    // The group id is taken from the reply although the state is 3, into the same converGroupID
    // that the request is sent with.
    ProtocolConversationDismiss dismiss;
    const json dismissed = R"({"stateCode": 3, "stateDesc": "不是群主", "qunId": 3000000007})"_json;
    dismiss.parseBody(&dismissed);
    EXPECT_EQ(dismiss.stateCode(), 3u);
    EXPECT_EQ(dismiss.stateDesc(), "不是群主");
    EXPECT_EQ(dismiss.converGroupID, kGroupId);
}

// The member objects in these replies have no group id of their own, so the reading message has to
// set it. The test goes through two sources for it: the qunId in the reply for 9102, and the
// message's own qunId for the queries 9112 and 9111.
TEST_F(GroupMessagesTest, MemberListsCarryTheirGroup) {
    const json added = R"({"stateCode": 0, "qunId": 3000000007, "qunMembers": [
        {"loginName": "13900000002", "name": "张三"}, {"loginName": "13900000003", "name": "李四"}]})"_json;
    // The reply goes to members of its own, resConverGroupID and resNewGroupMemberList, and so
    // stays apart from the group and member list that were sent.
    ProtocolConversationGroupAddMember add;
    add.parseBody(&added);
    EXPECT_EQ(add.resConverGroupID, kGroupId);
    ASSERT_TRUE(add.resNewGroupMemberList.has_value());
    ASSERT_EQ(add.resNewGroupMemberList->size(), 2u);
    for (const auto& m : *add.resNewGroupMemberList) EXPECT_EQ(m->groupID(), kGroupId);
    EXPECT_EQ((*add.resNewGroupMemberList)[1]->name(), "李四");

    // The member queries give the members the group set on the reading instance.
    const json members = R"({"stateCode": 0, "qunMembers": [{"loginName": "13900000002"}]})"_json;
    // qunId must be set before parseBody, because this body holds no group id. An answer read by a
    // new instance without it would have no group to give to its members.
    ProtocalQueryQunMembers byMobile;
    byMobile.qunId = kGroupId;
    byMobile.parseBody(&members);
    ASSERT_TRUE(byMobile.qunMembers.has_value());
    ASSERT_EQ(byMobile.qunMembers->size(), 1u);
    EXPECT_EQ((*byMobile.qunMembers)[0]->groupID(), kGroupId);

    ProtocolQueryNoCLientMembers noClient;
    noClient.qunId = kGroupId;
    noClient.parseBody(&members);
    ASSERT_TRUE(noClient.qunMembers.has_value());
    EXPECT_EQ((*noClient.qunMembers)[0]->groupID(), kGroupId);

    // Nothing beyond the state is read from a refusal.
    const json refused = R"({"stateCode": 1, "qunId": 9, "qunMembers": [{"loginName": "x"}]})"_json;
    // The body names group 9 and a member, yet with state 1 the id stays at 0 and the list stays
    // unset. This is the opposite of the group record replies above, which are read at any state.
    ProtocolConversationGroupAddMember addRefused;
    addRefused.parseBody(&refused);
    EXPECT_EQ(addRefused.resConverGroupID, 0);
    EXPECT_FALSE(addRefused.resNewGroupMemberList.has_value());
    ProtocalQueryQunMembers byMobileRefused;
    byMobileRefused.parseBody(&refused);
    EXPECT_FALSE(byMobileRefused.qunMembers.has_value());
}

TEST_F(GroupMessagesTest, DataItemsAndWelcomeMessages) {
    // Items are read back in order, with values kept as text: "120" is not turned into a number.
    ProtocolConversationQueryData data;
    const json items = R"({"stateCode": 0, "dataItemList": [{"itemName": "mute", "itemValue": "1"},
        {"itemName": "remainHVB", "itemValue": "120"}]})"_json;
    data.parseBody(&items);
    ASSERT_TRUE(data.dataItemList.has_value());
    ASSERT_EQ(data.dataItemList->size(), 2u);
    EXPECT_EQ((*data.dataItemList)[1]->name, "remainHVB");
    EXPECT_EQ((*data.dataItemList)[1]->value, "120");

    ProtocolQueryWelcomeMessageList welcome;
    // The text arrives encoded under message and is decoded while reading, so msgText holds plain
    // text: 5L2g5aW9 becomes 你好. Encoding or decoding it again in a caller would spoil it.
    const json messages = R"({"stateCode": 0, "userMessageList": [{"id": 5000000123, "message": "5L2g5aW9"}]})"_json;
    welcome.parseBody(&messages);
    EXPECT_EQ(welcome.stateDesc(), "");
    ASSERT_TRUE(welcome.userMessageList.has_value());
    EXPECT_EQ((*welcome.userMessageList)[0]->msgText, "你好");

    // A refusal leaves the list unset, though the body has an entry.
    ProtocolQueryWelcomeMessageList welcomeRefused;
    const json refused = R"({"stateCode": 2, "userMessageList": [{"id": 1}]})"_json;
    welcomeRefused.parseBody(&refused);
    EXPECT_FALSE(welcomeRefused.userMessageList.has_value());

    // A null body pointer is accepted and reads as success, with state 0 and an empty text. A
    // caller therefore can't tell from the state alone whether a body came at all.
    ProtocolRemoveWelcomeMessage removed;
    removed.parseBody(nullptr);
    EXPECT_EQ(removed.stateCode(), 0u);
    EXPECT_EQ(removed.stateDesc(), "");
}

// Reads the messages the service sends without being asked. They hold their results in plain
// members, not optionals, so a missing key shows up as an empty or default value.
TEST_F(GroupMessagesTest, Pushes) {
    ProtocolConversationGroupNotifyCreate created;
    created.parse(test::serviceFrame(R"({"qun": {"id": 3000000007, "name": "周会"}})"_json));
    EXPECT_EQ(created.converGroup->msgGroupID, kGroupId);
    EXPECT_EQ(created.converGroup->converGroupName(), "周会");

    // The key inviterLoginName is stored in invitedLoginName, so despite its name the member holds
    // the one who did the inviting. The people who were added are in groupMemberList, and each of
    // them is given the push's group id.
    ProtocolConversationGroupNotifyAddMember added;
    added.parse(test::serviceFrame(R"({"qunId": 3000000007, "inviterLoginName": "13800000001",
        "qunMembers": [{"loginName": "13900000002"}, {"loginName": "13900000003"}]})"_json));
    EXPECT_EQ(added.converGroupID, kGroupId);
    EXPECT_EQ(added.invitedLoginName, "13800000001");
    ASSERT_EQ(added.groupMemberList.size(), 2u);
    EXPECT_EQ(added.groupMemberList[1]->groupID(), kGroupId);

    ProtocolConversationGroupNotifyMemberExit left;
    left.parse(test::serviceFrame(R"({"qunId": 3000000007, "loginNames": ["13900000002"]})"_json));
    EXPECT_EQ(left.converGroupID, kGroupId);
    EXPECT_EQ(left.loginNames, std::vector<std::string>{"13900000002"});
    // Without loginNames the list is empty, so it can be looped over with no check first.
    ProtocolConversationGroupNotifyMemberExit leftWithoutNames;
    const json noNames = R"({"qunId": 1})"_json;
    leftWithoutNames.parseBody(&noNames);
    EXPECT_TRUE(leftWithoutNames.loginNames.empty());

    // loginName is filled from sourceLoginName and is not one of the removed members; those are in
    // removedMobiles.
    ProtocolConversationGroupNotifyRemoveMember removed;
    removed.parse(test::serviceFrame(R"({"qunId": 3000000007, "removedMobiles": ["13900000003"],
        "sourceLoginName": "13800000001"})"_json));
    EXPECT_EQ(removed.converGroupID, kGroupId);
    EXPECT_EQ(removed.removedMobiles, std::vector<std::string>{"13900000003"});
    EXPECT_EQ(removed.loginName, "13800000001");

    // nameByUser goes to converGroupRemarkName, a field separate from the converGroupName that the
    // name key fills in the creation push above.
    ProtocolConversationGroupNotifyUpdate updated;
    updated.parse(test::serviceFrame(R"({"qun": {"id": 3000000007, "nameByUser": "我的群"}})"_json));
    EXPECT_EQ(updated.converGroup->msgGroupID, kGroupId);
    EXPECT_EQ(updated.converGroup->converGroupRemarkName, "我的群");
    // The request class for 9105 can read the same push body, as both look for the group under
    // qun.
    ProtocolConversationGroupUpdate updatedByRequestClass;
    updatedByRequestClass.parse(test::serviceFrame(R"({"qun": {"id": 3000000007}})"_json));
    EXPECT_EQ(updatedByRequestClass.converGroup->msgGroupID, kGroupId);

    // The push carries stateCode 5, but it is not taken over. In this class the state is the one
    // its 9206 acknowledgement sends, so reading the 5 would send it back to the service as the
    // client's own result.
    ProtocolConversationNotifyDismiss dismissed;
    dismissed.parse(test::serviceFrame(R"({"qunId": 3000000007, "stateCode": 5})"_json));
    EXPECT_EQ(dismissed.converGroupID, kGroupId);
    EXPECT_EQ(dismissed.stateCode(), 0u);

    // The group id stands beside the member, not in it, and is copied onto the member after
    // reading.
    ProtocolConversationNotifyModifyQunMember one;
    one.parse(test::serviceFrame(R"({"qunId": 3000000007,
        "qunMember": {"loginName": "13900000002", "roleCode": "QUN-MANAGER"}})"_json));
    EXPECT_EQ(one.converGroupMember->loginName(), "13900000002");
    EXPECT_EQ(one.converGroupMember->roleCode(), "QUN-MANAGER");
    EXPECT_EQ(one.converGroupMember->groupID(), kGroupId);
    // Even without a qunMember key there is a member object, and it carries the group id. Its
    // presence doesn't mean that a member was sent; the login name has to be looked at for that.
    ProtocolConversationNotifyModifyQunMember withoutMember;
    const json groupOnly = R"({"qunId": 3000000007})"_json;
    withoutMember.parseBody(&groupOnly);
    EXPECT_EQ(withoutMember.converGroupMember->groupID(), kGroupId);

    // The plural form does the same for a list. Only the second entry has a status, and it must
    // land on that entry and not on the first.
    ProtocolConversationNotifyModifyQunMembers several;
    several.parse(test::serviceFrame(R"({"qunId": 3000000007,
        "qunMembers": [{"loginName": "13900000002"}, {"loginName": "13900000003", "status": 1}]})"_json));
    ASSERT_EQ(several.converGroupMembers.size(), 2u);
    EXPECT_EQ(several.converGroupMembers[0]->groupID(), kGroupId);
    EXPECT_EQ(several.converGroupMembers[1]->status(), 1);
}

}  // namespace
}  // namespace quenta

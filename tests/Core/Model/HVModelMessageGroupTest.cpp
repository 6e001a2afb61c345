/*
 * Checks a message group's JSON parsing and packing, the fallback name it builds from stored
 * members, and the contact that a personal conversation looks up. The tests fill the lookups
 * object with members by group id or with contacts by mobile number. Its questions counter then
 * shows when a model asks for data and when it answers from what it already holds, so a test that
 * counts has to allow for reads made earlier in the same test.
 */
#include "Core/Model/HVModelMessageGroup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "tests/Core/Model/InMemoryModelLookups.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

class HVModelMessageGroupTest : public test::ModelLookupsTest {
protected:
    // The name may be absent, which the fallback name test needs, while a login name must be
    // given.
    static std::shared_ptr<HVModelMessageGroupMember> member(std::optional<std::string> name, std::string loginName) {
        auto result = std::make_shared<HVModelMessageGroupMember>();
        result->setName(std::move(name));
        result->setLoginName(std::move(loginName));
        return result;
    }
};

TEST_F(HVModelMessageGroupTest, ReadsEveryFieldAndGivesMembersTheGroupId) {
    HVModelMessageGroup group;
    group.unReadedCount = 4;
    group.isForbitSMS = true;
    group.parseJsonData(Json::parse(R"({"id": 9007199254740993, "dialogId": "Qun-9007199254740993",
        "name": "项目组", "type": 1, "photoResId": "p", "nameByUser": "我的组", "createTime": 1700000000000,
        "creatorUserId": 9007199254740995, "creatorLoginName": "13800000000", "creatorName": "张三",
        "vipFlag": 1, "vipCapacity": -1, "accountType": 2, "mode": 11, "maintainType": 1, "payAccount": "Org-7",
        "privacyFlag": 1, "sign": "签名",
        "members": [{"loginName": "13911112222", "name": "李四"}, "not a member", {"loginName": "13933334444"}]})"));
    // This id is 2^53 + 1, which a double would round to 9007199254740992, so the exact comparison
    // catches a detour through floating point.
    EXPECT_EQ(group.msgGroupID, 9007199254740993LL);
    EXPECT_EQ(group.converDialogID, "Qun-9007199254740993");
    EXPECT_EQ(group.converGroupName(), "项目组");
    EXPECT_EQ(group.type, 1);
    EXPECT_EQ(group.converGroupHeaderResourceID, "p");
    EXPECT_EQ(group.converGroupRemarkName, "我的组");
    EXPECT_EQ(group.converGroupCreateTime, 1700000000000);
    EXPECT_EQ(group.converGroupCreatorUserID, 9007199254740995LL);
    EXPECT_EQ(group.converGroupCreatorLoginName, "13800000000");
    EXPECT_EQ(group.converGroupCreatorName, "张三");
    EXPECT_EQ(group.converGroupVipFlag, 1);
    EXPECT_EQ(group.converGroupVipCapacity, -1);
    EXPECT_EQ(group.accountType, 2);
    EXPECT_EQ(group.mode, 11);
    EXPECT_EQ(group.maintainType, 1);
    EXPECT_EQ(group.payAccount, "Org-7");
    EXPECT_EQ(group.privacyFlag, 1);
    EXPECT_EQ(group.sign, "签名");
    // Asserted rather than expected, because the indexing below would run past the end of a
    // shorter list. The skipped entry leaves no gap: the third JSON entry becomes index 1.
    ASSERT_EQ(group.groupMemberList.size(), 2u);  // the entry that is not an object is skipped
    EXPECT_EQ(group.groupMemberList[0]->name(), "李四");
    EXPECT_EQ(group.groupMemberList[1]->loginName(), "13933334444");
    // The member bodies carry no group id of their own; the group hands its id down to them while
    // parsing.
    for (const auto& each : group.groupMemberList) EXPECT_EQ(each->groupID(), 9007199254740993LL);
    EXPECT_EQ(group.unReadedCount, 4);  // local-only fields stay
    EXPECT_TRUE(group.isForbitSMS);
}

TEST_F(HVModelMessageGroupTest, DefaultsForMissingOrWrongTypedKeysAndNonObjects) {
    HVModelMessageGroup group;
    group.parseJsonData(Json::parse(R"({"id": "1", "type": "3", "members": {"loginName": "x"}, "vipFlag": [1]})"));
    EXPECT_EQ(group.msgGroupID, std::nullopt);
    // The string "3" is not converted. Parsing an object fills in 2 when it finds no usable number
    // for the type.
    EXPECT_EQ(group.type, 2);
    EXPECT_TRUE(group.groupMemberList.empty());
    EXPECT_EQ(group.converGroupVipFlag, std::nullopt);

    // A new group has no type, so a type that is still absent after each body proves that the
    // parse stopped before filling in its default of 2. The first body even holds an object with
    // an id inside an array, which must not be picked up.
    HVModelMessageGroup kept;
    kept.msgGroupID = 8;
    for (const char* body : {"[{\"id\": 1}]", "null", "\"x\""}) {
        kept.parseJsonData(Json::parse(body));
        EXPECT_EQ(kept.msgGroupID, 8) << body;
        EXPECT_EQ(kept.type, std::nullopt) << body;
    }
}

TEST_F(HVModelMessageGroupTest, PacksSetKeysAndAlwaysDialogIdNameAndMembers) {
    HVModelMessageGroup bare;
    bare.setConverGroupName("组");
    // An empty sign is packed like an absent one, with no key at all, while the dialog id that was
    // never set still appears as an empty string.
    bare.sign = "";
    EXPECT_EQ(bare.packJsonData(), Json::parse(R"({"dialogId": "", "name": "组", "members": []})"));

    HVModelMessageGroup group;
    group.parseJsonData(Json::parse(R"({"id": 9007199254740993, "dialogId": "Qun-9007199254740993",
        "name": "g", "type": 1, "photoResId": "p", "nameByUser": "n", "createTime": 1, "creatorUserId": 2,
        "creatorLoginName": "l", "creatorName": "c", "vipFlag": 0, "vipCapacity": 50, "accountType": 0,
        "mode": 3, "maintainType": 0, "payAccount": "13800000000", "privacyFlag": 0, "sign": "s",
        "members": [{"loginName": "13911112222", "status": 1}]})"));
    group.unReadedCount = 3;
    group.updateTime = 4;
    // Zeros such as vipFlag are packed, because zero counts as set. unReadedCount and updateTime
    // get no key, and the member shows no trace of the group id it received during parsing. The
    // different key order does not matter, since nlohmann::json compares objects by key.
    EXPECT_EQ(group.packJsonData(), Json::parse(R"({"id": 9007199254740993, "dialogId": "Qun-9007199254740993",
        "name": "g", "type": 1, "nameByUser": "n", "members": [{"loginName": "13911112222", "status": 1}],
        "photoResId": "p", "createTime": 1, "creatorUserId": 2, "creatorLoginName": "l", "creatorName": "c",
        "vipFlag": 0, "vipCapacity": 50, "accountType": 0, "mode": 3, "maintainType": 0, "privacyFlag": 0,
        "payAccount": "13800000000", "sign": "s"})"));
}

TEST_F(HVModelMessageGroupTest, EmptyPlacesInTheMemberListAreLeftOutOfThePackedBody) {
    HVModelMessageGroup group;
    group.setConverGroupName("g");
    // Null entries have to be passed over before their fields are read, and must not become null
    // elements either: three places give one packed member.
    group.groupMemberList = {nullptr, member("P", "13911112222"), nullptr};
    EXPECT_EQ(group.packJsonData()["members"], Json::parse(R"([{"name": "P", "loginName": "13911112222"}])"));
}

TEST_F(HVModelMessageGroupTest, ANamelessGroupTakesItsNameFromTheStoredMembers) {
    struct Case {
        std::vector<std::shared_ptr<HVModelMessageGroupMember>> stored;
        std::string name;
    };
    for (const auto& [stored, name] : {
             // Names are joined with commas in stored order, and a member without a name
             // contributes its login name, which is how Q gets into the first result. With no
             // stored members the name is an empty string.
             Case{{member("P", "1"), member(std::nullopt, "Q"), member("R", "3")}, "P,Q,R"},
             Case{{member("P", "1")}, "P"},
             Case{{}, ""},
         }) {
        lookups->groupMembers[7] = stored;
        HVModelMessageGroup group;
        group.msgGroupID = 7;
        group.setConverGroupName("");
        const HVModelMessageGroup& packed = group;  // packing reads, it does not fill the name
        EXPECT_EQ(packed.packJsonData()["name"], name);
        // Unlike packing, this read keeps the built name when there is one. The pack after it
        // therefore starts from a different state than the pack before it, and both must give the
        // same name.
        EXPECT_EQ(group.converGroupName(), name);
        EXPECT_EQ(packed.packJsonData()["name"], name);
    }

    // Without stored members the look-up runs again on the next read; with a name it stops.
    lookups->groupMembers[7].clear();
    // The loop above has already asked, so the count restarts here. Two reads that find no members
    // cost two questions, the third finds P and costs one more, and the fourth is answered from
    // the kept name, which leaves 3.
    lookups->questions = 0;
    HVModelMessageGroup group;
    group.msgGroupID = 7;
    group.converGroupName();
    group.converGroupName();
    EXPECT_EQ(lookups->questions, 2);
    lookups->groupMembers[7] = {member("P", "1")};
    EXPECT_EQ(group.converGroupName(), "P");
    group.converGroupName();
    EXPECT_EQ(lookups->questions, 3);
}

TEST_F(HVModelMessageGroupTest, AGroupWithoutIdAsksNothing) {
    HVModelMessageGroup group;
    // There is no id to look members up by, so the read gives the empty string without turning to
    // the lookups.
    EXPECT_EQ(group.converGroupName(), "");
    EXPECT_EQ(lookups->questions, 0);
}

TEST_F(HVModelMessageGroupTest, APersonalConversationLooksItsContactUpOnce) {
    const auto contact = std::make_shared<HVModelContact>();
    contact->setServerID(9);
    lookups->contacts["13911112222"] = contact;

    HVModelPersonalMsgGroup conversation;
    conversation.currMobile = "13911112222";
    conversation.unReadCount = 2;
    conversation.lastMessage = std::make_shared<HVModelMessage>();
    // Differs from the 2 that a new message starts with, so the last check can tell a copied
    // message from a freshly constructed one.
    conversation.lastMessage->messageType = 1;
    EXPECT_EQ(conversation.getContact(), contact);
    EXPECT_EQ(conversation.getContact(), contact);
    // Two calls cost one question: the conversation holds on to the contact it found and returns
    // that same object the second time.
    EXPECT_EQ(lookups->questions, 1);

    const auto copy = conversation.copy();
    ASSERT_NE(copy->contact, nullptr);
    // Contact and last message are duplicated rather than shared, so a change made through one
    // conversation does not show up in the other.
    EXPECT_NE(copy->contact, contact);  // a copy of its own
    EXPECT_EQ(copy->contact->serverID(), 9);
    EXPECT_EQ(copy->currMobile, "13911112222");
    EXPECT_EQ(copy->unReadCount, 2);
    ASSERT_NE(copy->lastMessage, conversation.lastMessage);  // a copy of its own
    EXPECT_EQ(copy->lastMessage->messageType, 1);
}

}  // namespace
}  // namespace quenta

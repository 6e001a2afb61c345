/*
 * Tests the group store and the group member store together, since deleting a group reaches into
 * the message and member tables as well. Builder functions make complete records, the stores write
 * them through one shared queue, and the tests compare what is read back or count rows directly.
 * Direct counts matter for members, because a removed member keeps its row but is left out of the
 * normal lists and counts.
 */
#include "Core/DB/DAO-NEW/HVMessageGroupDatabase.h"

#include <set>

#include "Core/DB/DAO-NEW/HVMsgGroupMemberDatabase.h"
#include "Core/DB/DAO-NEW/HVMsgGroupMessageDatabase.h"
#include "Platform/Foundation/NamedException.h"
#include "tests/Core/DB/DAO-NEW/StoreTestFile.h"

namespace quenta {
namespace {

// The variant shifts every field except the id and the dialog id derived from it. Two variants
// under one id therefore differ everywhere else, and a column forgotten when a row is replaced
// shows up: type, for example, is 2 in variant 0 and 3 in variant 1. The update time is left
// unset, as adding the group derives it.
HVModelMessageGroup fullGroup(int64_t id, int64_t variant) {
    HVModelMessageGroup group;
    group.msgGroupID = id;
    group.type = 2 + variant;
    group.unReadedCount = 3 + variant;
    group.converDialogID = "Qun-" + std::to_string(id);
    group.converType = 1 + variant;
    group.setConverGroupName("name " + std::to_string(variant));
    group.converGroupHeaderResourceID = "photo " + std::to_string(variant);
    group.converGroupRemarkName = "remark " + std::to_string(variant);
    group.converGroupCreateTime = 1'600'000'000'000 + variant;
    group.converGroupCreatorUserID = 9'000'000'000 + variant;
    group.converGroupCreatorLoginName = "1380000000" + std::to_string(variant);
    group.converGroupCreatorName = "creator " + std::to_string(variant);
    group.converGroupVipFlag = variant;
    group.converGroupVipCapacity = 50 + variant;
    group.accountType = 2 + variant;
    group.payAccount = "Org-" + std::to_string(variant);
    group.mode = 3 + variant;
    group.maintainType = 1 + variant;
    group.privacyFlag = variant;
    group.sign = "sign " + std::to_string(variant);
    return group;
}

// Also compares the update time, which the builder does not set, so the group passed in must be
// one that has already been through addMessageGroup. A new stored field needs a line here and in
// the builder, or its loss goes unnoticed.
void expectSameStoredFields(HVModelMessageGroup& stored, HVModelMessageGroup& group) {
    EXPECT_EQ(stored.msgGroupID, group.msgGroupID);
    EXPECT_EQ(stored.type, group.type);
    EXPECT_EQ(stored.unReadedCount, group.unReadedCount);
    EXPECT_EQ(stored.converDialogID, group.converDialogID);
    EXPECT_EQ(stored.converType, group.converType);
    EXPECT_EQ(stored.converGroupName(), group.converGroupName());
    EXPECT_EQ(stored.converGroupHeaderResourceID, group.converGroupHeaderResourceID);
    EXPECT_EQ(stored.converGroupRemarkName, group.converGroupRemarkName);
    EXPECT_EQ(stored.converGroupCreateTime, group.converGroupCreateTime);
    EXPECT_EQ(stored.converGroupCreatorUserID, group.converGroupCreatorUserID);
    EXPECT_EQ(stored.converGroupCreatorLoginName, group.converGroupCreatorLoginName);
    EXPECT_EQ(stored.converGroupCreatorName, group.converGroupCreatorName);
    EXPECT_EQ(stored.updateTime, group.updateTime);
    EXPECT_EQ(stored.converGroupVipFlag, group.converGroupVipFlag);
    EXPECT_EQ(stored.converGroupVipCapacity, group.converGroupVipCapacity);
    EXPECT_EQ(stored.accountType, group.accountType);
    EXPECT_EQ(stored.payAccount, group.payAccount);
    EXPECT_EQ(stored.mode, group.mode);
    EXPECT_EQ(stored.maintainType, group.maintainType);
    EXPECT_EQ(stored.privacyFlag, group.privacyFlag);
    EXPECT_EQ(stored.sign, group.sign);
}

// A status of 0, or none, means a present member. The role and sequence are fixed values that let
// a test see whether they survive storage.
HVModelMessageGroupMember member(int64_t groupId, const std::string& loginName, Number status) {
    HVModelMessageGroupMember m;
    m.setGroupID(groupId);
    m.setLoginName(loginName);
    m.setName("name of " + loginName);
    m.setStatus(status);
    m.setRoleCode("QUN-MANAGER");
    m.setSequence(4);
    return m;
}

class HVMessageGroupDatabaseTest : public test::StoreTest {
protected:
    // Both stores work on the same queue, so each sees the rows the other has written or deleted.
    HVMessageGroupDatabase groups{queue};
    HVMsgGroupMemberDatabase members{queue};
};

TEST_F(HVMessageGroupDatabaseTest, AddingAStoredGroupReplacesEveryFieldOfItsRow) {
    HVModelMessageGroup first = fullGroup(9'000'000'001, 0);
    groups.addMessageGroup(first);
    HVModelMessageGroup second = fullGroup(9'000'000'001, 1);
    groups.addMessageGroup(second);
    HVModelMessageGroup other = fullGroup(7, 0);
    groups.addMessageGroup(other);

    // Three additions under two ids give two rows. The id 9000000001 does not fit in 32 bits, so
    // it also shows that ids are stored in full.
    EXPECT_EQ(integer("select count(*) from message_group"), 2);
    const auto stored = groups.findMsgGroupWithMsgGroupID(9'000'000'001);
    ASSERT_TRUE(stored);
    expectSameStoredFields(*stored, second);
    EXPECT_EQ(groups.findMsgGroupWithConverDialogID("Qun-7")->msgGroupID, 7);
    EXPECT_EQ(groups.loadRawMessageGroupList().size(), 2u);
    EXPECT_FALSE(groups.findMsgGroupWithMsgGroupID(std::nullopt));

    // An update rewrites the row but not its update time; a group without a row stays absent.
    second.sign = "changed";
    // The value 1 differs from the creation time of 1600000000001. Reading 1 back shows that an
    // update stores the time found in the record and does not derive it again, as adding does.
    second.updateTime = 1;
    groups.updateMsgGroup(second);
    EXPECT_EQ(groups.findMsgGroupWithMsgGroupID(9'000'000'001)->sign, "changed");
    EXPECT_EQ(groups.findMsgGroupWithMsgGroupID(9'000'000'001)->updateTime, 1);
    HVModelMessageGroup missing = fullGroup(8, 0);
    // An update never inserts: with no row for id 8 the call has no effect and raises nothing.
    groups.updateMsgGroup(missing);
    EXPECT_FALSE(groups.findMsgGroupWithMsgGroupID(8));
}

TEST_F(HVMessageGroupDatabaseTest, TheUpdateTimeIsThePositiveCreationTimeElseNow) {
    const struct {
        Number createTime;
        bool isNow;
    } cases[] = {{std::nullopt, true}, {0, true}, {-5, true}, {1234, false}};
    int64_t id = 1;
    for (const auto& c : cases) {
        HVModelMessageGroup group = fullGroup(id, 0);
        group.converGroupCreateTime = c.createTime;
        groups.addMessageGroup(group);
        // Each case has a row of its own, and the id moves on after the lookup. A creation time of
        // 1234 is used as it is, while an absent, zero or negative one gives the current time.
        EXPECT_EQ(groups.findMsgGroupWithMsgGroupID(id++)->updateTime, c.isNow ? now() : 1234);
    }
}

TEST_F(HVMessageGroupDatabaseTest, DeletingAGroupRemovesItsMessagesAndEveryMemberRow) {
    HVMsgGroupMessageDatabase messages(queue);
    for (int64_t id : {1, 2}) {
        HVModelMessageGroup group = fullGroup(id, 0);
        groups.addMessageGroup(group);
        HVModelMessage message;
        message.groupID = id;
        message.readed = 0;
        messages.insertMessage(message);
        members.addMember(member(id, "13800000001", 0));
        members.addMember(member(id, "13800000002", 0));
    }
    // Leaves group 1 with one present and one removed member, so the deletion below has to clear
    // both kinds of row.
    members.removeMemberByMobile(1, "13800000002");

    groups.deleteMessageGroupWithID(1);
    EXPECT_FALSE(groups.findMsgGroupWithMsgGroupID(1));
    EXPECT_FALSE(groups.containsMsgGroup(1));
    EXPECT_TRUE(groups.containsMsgGroup(2));
    EXPECT_FALSE(groups.containsMsgGroup(std::nullopt));
    EXPECT_EQ(integer("select count(*) from message where group_id=1"), 0);
    // Counted in the table itself, because getMemberCount skips removed members and would report 0
    // even if their rows were left behind.
    EXPECT_EQ(integer("select count(*) from message_group_member where group_id=1"), 0);
    EXPECT_TRUE(groups.findMsgGroupWithMsgGroupID(2));
    EXPECT_EQ(messages.getUnreadMessageCount(2), 1);
    EXPECT_EQ(members.getMemberCount(2), 2);

    refuseWrites("message_group_member");
    try {
        // Group 2 still has both its member rows, so the deletion has to touch the table that now
        // refuses writes.
        groups.deleteMessageGroupWithID(2);
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVMessagGroupDatabase exception");
        EXPECT_EQ(e.reason(), "deleteMessageGroupWithID:2");
    }
}

TEST_F(HVMessageGroupDatabaseTest, AGroupWhoseDeletionFailsKeepsItsMessagesAndMembers) {
    HVMsgGroupMessageDatabase messages(queue);
    HVModelMessageGroup group = fullGroup(1, 0);
    groups.addMessageGroup(group);
    HVModelMessage message;
    message.groupID = 1;
    message.readed = 0;
    messages.insertMessage(message);
    members.addMember(member(1, "13800000001", 0));

    refuseWrites("message_group_member");  // the last step
    EXPECT_THROW(groups.deleteMessageGroupWithID(1), NamedException);
    // The group and its messages were already deleted when the member step failed, so finding them
    // again shows that all the steps share one transaction.
    EXPECT_TRUE(groups.findMsgGroupWithMsgGroupID(1));
    EXPECT_EQ(messages.getUnreadMessageCount(1), 1);
    EXPECT_EQ(members.getMemberCount(1), 1);
}

TEST_F(HVMessageGroupDatabaseTest, AMemberIsStoredOncePerGroupAndLoginName) {
    members.addMember(member(1, "13800000001", 0));
    // Same group and login name as the row just added, so this record overwrites it, status
    // included. The record for group 2 further down has the same login name but gets its own row.
    HVModelMessageGroupMember changed = member(1, "13800000001", 1);
    changed.setName("renamed");
    changed.setTitle("title");
    members.addMember(changed);
    members.addMember(member(2, "13800000001", 0));

    EXPECT_EQ(integer("select count(*) from message_group_member"), 2);
    const auto stored = members.getMemberByMobile("13800000001", 1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), "renamed");
    EXPECT_EQ(stored->title(), "title");
    EXPECT_EQ(stored->status(), 1);
    EXPECT_EQ(stored->roleCode(), "QUN-MANAGER");
    EXPECT_EQ(stored->sequence(), 4);
    // The stored status is 1 at this point, so the existence check looks for a row and does not
    // ask whether the member is still present.
    EXPECT_TRUE(members.memberIsExist(changed));
    EXPECT_FALSE(members.memberIsExist(member(3, "13800000001", 0)));
    // Without a group id the lookup goes by login name alone; both groups hold this one, and the
    // row of group 1 is returned. A missing login name finds nothing, even with a group given.
    EXPECT_EQ(members.getMemberByMobile("13800000001", std::nullopt)->groupID(), 1);  // first of any group
    EXPECT_FALSE(members.getMemberByMobile(std::nullopt, 1));

    // Re-adding a removed member gives it the new record's status.
    members.addMember(member(1, "13800000001", 0));
    EXPECT_EQ(members.getMemberByMobile("13800000001", 1)->status(), 0);

    HVModelMessageGroupMember updated = member(2, "13800000001", 0);
    updated.setEmail("a@b.c");
    members.updateMember(updated);
    EXPECT_EQ(members.getMemberByMobile("13800000001", 2)->email(), "a@b.c");
    members.removeMemberByGroupID(2);
    // The list that includes removed members is empty too, so removal by group deletes the rows,
    // whereas removal by mobile only marks them.
    EXPECT_TRUE(members.getMembersByGroupIDIncludeDelete(2).empty());
}

TEST_F(HVMessageGroupDatabaseTest, RemovedMembersAreKeptButNotListedOrCounted) {
    members.addMember(member(1, "13800000001", 0));
    members.addMember(member(1, "13800000002", std::nullopt));  // no status: a present member
    members.addMember(member(1, "13800000003", 0));
    members.removeMemberByMobile(1, "13800000003");
    members.removeMemberByMobile(1, "");  // ignored
    members.removeMemberByMobile(std::nullopt, "13800000001");  // ignored

    // Three members were added and one removed. The two ignored calls, with an empty login name
    // and with no group id, changed nothing.
    EXPECT_EQ(members.getMemberCount(1), 2);
    const auto present = members.getMembersByGroupID(1);
    // Collected into a set because the order of the list is not part of what is checked.
    std::set<std::string> presentNames;
    for (const auto& m : present) presentNames.insert(m->loginName().value_or(""));
    EXPECT_EQ(presentNames, (std::set<std::string>{"13800000001", "13800000002"}));
    EXPECT_EQ(members.getMembersByGroupIDIncludeDelete(1).size(), 3u);
    EXPECT_EQ(members.getMemberCount(std::nullopt), 0);
    EXPECT_TRUE(members.getMembersByGroupID(std::nullopt).empty());

    refuseWrites("message_group_member");
    try {
        members.removeMemberByMobile(1, "13800000001");
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVMsgGroupMemberDatabase exception");
        EXPECT_EQ(e.reason(), "removeMemberByMobile: 13800000001, groupId:1");
    }
    EXPECT_THROW(members.addMember(member(1, "13800000009", 0)), NamedException);
    // Still two: the refused removal did not hide a member, and the refused addition did not leave
    // one behind.
    EXPECT_EQ(members.getMemberCount(1), 2);
}

}  // namespace
}  // namespace quenta

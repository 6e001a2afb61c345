/*
 * Group, member and sync operations run against a real store, and three results are compared: the
 * stored rows, the cached groups and the notices collected in `posts`. A write goes to the store
 * first, and its cache change and notices follow once the outermost transaction commits. Notices
 * about a single group or its members also depend on which group is open, so tests open a group
 * with setCurrentMsgGroup and clear `posts` just before the step they measure. The last tests run
 * threads against the same cache to check that concurrent reads, refreshes and deletions leave it
 * consistent with the store.
 */
#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/ProcessState.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

using GroupSyncCommand = std::shared_ptr<HVPTModelSyncConversationGroupCmd>;

// The group may be null, which the sync test uses to check that a deletion without a group is
// passed over even when serverRecId names a stored one.
GroupSyncCommand command(int32_t action, int64_t serverRecId, std::shared_ptr<HVModelMessageGroup> group) {
    auto result = std::make_shared<HVPTModelSyncConversationGroupCmd>();
    result->action = action;
    result->serverRecID = serverRecId;
    result->conversationGroup = std::move(group);
    return result;
}

class HVMessageGroupBuzManagerTest : public test::BusinessStoreFixture {
protected:
    // A member without a name becomes an empty string, so it still takes its place in the compared
    // order.
    std::vector<std::string> memberNames(const HVMessageGroupBuzManager::Members& members) const {
        std::vector<std::string> names;
        for (const auto& m : members) names.push_back(m->name().value_or(""));
        return names;
    }
};

// In the first case Dune leads with sequence 1, Arch and Kite tie on 2 and fall back to their
// names, and Zeal comes last because it has no sequence. In the second, item9 precedes item10
// because 9 is less than 10, where a comparison by character would reverse them. In the third,
// sequence 4 precedes 30, and "b" is last despite its name.
TEST_F(HVMessageGroupBuzManagerTest, CurrentMembersComeBySequenceThenByNameWithNumbersByValue) {
    struct Row {
        const char* name;
        int64_t sequence;  // 0: none given
    };
    const struct {
        std::vector<Row> members;
        std::vector<std::string> expected;
    } cases[] = {
        {{{"Kite", 2}, {"Zeal", 0}, {"Dune", 1}, {"Arch", 2}}, {"Dune", "Arch", "Kite", "Zeal"}},
        {{{"item10", 0}, {"item9", 0}, {"Item1", 0}}, {"Item1", "item9", "item10"}},
        {{{"b", 0}, {"a", 30}, {"c", 4}}, {"c", "a", "b"}},
    };
    int64_t id = 10;
    for (const auto& c : cases) {
        // The id moves on for every case because adding a group that is already cached leaves its
        // members alone; a reused id would keep the previous case's list.
        auto stored = group(++id, "g");
        for (const auto& row : c.members) {
            auto m = member(id, std::string("138") + row.name, row.name);
            // Zero is left unset instead of being written, so the row tests a missing sequence and
            // not a sequence of 0.
            if (row.sequence != 0) m->setSequence(row.sequence);
            stored->groupMemberList.push_back(m);
        }
        ASSERT_TRUE(manager.addMessageGroupWithGroup(stored));
        manager.setCurrentMsgGroup(stored);
        EXPECT_EQ(memberNames(manager.getCurrentMembers()), c.expected);
    }
    manager.setCurrentMsgGroup(nullptr);
    EXPECT_TRUE(manager.getCurrentMembers().empty());
}

// Both flags are worked out from the signed-in user's data, here the member row with login
// kMobile. Being the creator is enough to be manager, even without a role. A role code may hold
// several roles split by commas, and QUN-MANAGER counts in any position while QUN-ADMIN alone is
// not what the case relies on. Texting is forbidden only by the value 1, so 0, 2 and an absent
// value leave the flag false.
TEST_F(HVMessageGroupBuzManagerTest, DerivedFlagsFollowTheUsersOwnMemberRow) {
    struct Case {
        const char* what;
        std::string creator;
        std::optional<std::string> role;
        std::optional<int64_t> forbidSms;
        bool manager;
        bool forbit;
    };
    const Case cases[] = {
        {"plain member", "13700000000", std::nullopt, std::nullopt, false, false},
        {"creator", kMobile, std::nullopt, 0, true, false},
        {"manager among roles", "13700000000", "QUN-ADMIN,QUN-MANAGER", std::nullopt, true, false},
        {"forbids SMS", "13700000000", "QUN-MEMBER", 1, false, true},
        {"forbid flag 2 is no forbid", "13700000000", std::nullopt, 2, false, false},
    };
    int64_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stored = group(++id, c.what);
        stored->converGroupCreatorLoginName = c.creator;
        auto self = member(id, kMobile, "me");
        if (c.role) self->setRoleCode(*c.role);
        if (c.forbidSms) self->setForbidSmsDown(*c.forbidSms);
        stored->groupMemberList.push_back(self);
        ASSERT_TRUE(manager.addMessageGroupWithGroup(stored));
        // Neither flag is set on `stored` by the test, so what the manager returns by id must have
        // been derived while the group was added.
        const auto cached = manager.findMsgGroupWithMsgGroupID(id);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->selfIsManager, c.manager);
        EXPECT_EQ(cached->isForbitSMS, c.forbit);
    }
}

// The group list is announced again only when isForbitSMS changes. A new role changes
// selfIsManager in the cache too, but it yields just the member notice. The vectors are compared
// whole, so an extra notice or a different order also fails.
TEST_F(HVMessageGroupBuzManagerTest, OnlyAChangeOfTheSmsFlagPostsTheListAndTheOpenGroupGetsTheMemberNotice) {
    auto stored = group(7, "g", {kMobile});
    ASSERT_TRUE(manager.addMessageGroupWithGroup(stored));
    manager.setCurrentMsgGroup(stored);
    posts.clear();

    auto self = member(7, kMobile, "me");
    self->setRoleCode("QUN-MANAGER");
    ASSERT_TRUE(manager.updateMember(self));
    EXPECT_TRUE(manager.findMsgGroupWithMsgGroupID(7)->selfIsManager);
    EXPECT_EQ(posts, std::vector<std::string>{"HVNOTIFY_MSGGROUP_MEMBER groupid=7,stateCode=0,stateDesc="});

    posts.clear();
    // The same record is reused and still holds the manager role, so the forbid flag is the one
    // thing that differs from the previous update. It goes from absent to 1, which turns
    // isForbitSMS from false to true and puts the list notice ahead of the member notice.
    self->setForbidSmsDown(1);
    ASSERT_TRUE(manager.updateMember(self));
    EXPECT_TRUE(manager.findMsgGroupWithMsgGroupID(7)->isForbitSMS);
    EXPECT_EQ(posts, (std::vector<std::string>{"HVNOTIFY_MSGGROUP_LIST",
                                               "HVNOTIFY_MSGGROUP_MEMBER groupid=7,stateCode=0,stateDesc="}));

    posts.clear();
    manager.notifyMemberRefresh(7, Outcome{5, std::nullopt});  // no text: the key is absent
    EXPECT_EQ(posts, std::vector<std::string>{"HVNOTIFY_MSGGROUP_MEMBER groupid=7,stateCode=5"});
}

TEST_F(HVMessageGroupBuzManagerTest, AddingACachedGroupUpdatesItWithoutTouchingItsMembers) {
    ASSERT_TRUE(manager.addMessageGroupWithGroup(group(3, "first", {"13800000001", "13800000002"})));
    // This is a separate object that shares only the id with the cached group, so the update
    // notice below depends on the open group being matched by id.
    manager.setCurrentMsgGroup(group(3, ""));
    posts.clear();
    // The second add acts as an update of the group's own fields: the name becomes "renamed", but
    // the one member it lists is not stored and the two earlier members stay, so the count is
    // still 2.
    ASSERT_TRUE(manager.addMessageGroupWithGroup(group(3, "renamed", {"13800000009"})));
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(3)->converGroupName(), "renamed");
    EXPECT_EQ(manager.getMemberCount(3), 2);
    EXPECT_FALSE(manager.getMemberByMobile(std::string("13800000009")));
    EXPECT_EQ(posts, (std::vector<std::string>{"HVNOTIFY_MSGGROUP_LIST", "HVNOTIFY_MSGGROUP_MESSAGE_COUNT_CHANGED",
                                               "HVNOTIFY_MSGGROUP_UPDATE groupid=3,stateCode=0,stateDesc="}));
}

// An absent, zero or negative creation time is replaced by the current time, while a positive one
// such as 4242 is kept as given. The value is checked in the updateTime of the database row, not
// in the cached group.
TEST_F(HVMessageGroupBuzManagerTest, ANewGroupWithoutAPositiveCreationTimeIsStampedNow) {
    const int64_t now = Clock::current()->wallMillis();
    const struct {
        std::optional<int64_t> createTime;
        bool stampedNow;
    } cases[] = {{0, true}, {-5, true}, {std::nullopt, true}, {4242, false}};
    int64_t id = 50;
    for (const auto& c : cases) {
        auto stored = group(++id, "g");
        stored->converGroupCreateTime = c.createTime;
        ASSERT_TRUE(manager.addMessageGroupWithGroup(stored));
        const auto row = HVDatabaseManager::getInstance()->getMessageGroupDatabase().findMsgGroupWithMsgGroupID(id);
        ASSERT_TRUE(row);
        if (c.stampedNow) {
            // `now` was read before the adds, so the stamp can be equal or later. Only a lower
            // bound can be checked.
            EXPECT_GE(*row->updateTime, now);
        } else {
            EXPECT_EQ(*row->updateTime, 4242);
        }
    }
}

// Group 2 is a control: it has the same member login as group 1, a message of its own, and an
// activity whose id is 1. A deletion that matched on the wrong column would take some of this with
// it.
TEST_F(HVMessageGroupBuzManagerTest, DeletingAGroupRemovesItsMembersMessagesAndActivitiesOnly) {
    ASSERT_TRUE(manager.addMessageGroupWithGroup(group(1, "a", {"13800000001"})));
    ASSERT_TRUE(manager.addMessageGroupWithGroup(group(2, "b", {"13800000001"})));
    storeMessage(1, 10);
    storeMessage(2, 20);
    const auto activities = HVDatabaseManager::getInstance()->getActivityDatabase();
    for (const auto& [activityId, groupId] : std::vector<std::pair<int64_t, int64_t>>{{501, 1}, {502, 1}, {1, 2}}) {
        auto activity = std::make_shared<HVModelActivity>();
        activity->activityID = activityId;
        activity->qunId = groupId;
        activities.addActivity(activity);
    }
    // The dismissal notice goes out only for the open group, so group 1 is opened first. The
    // reason passed to the deletion picks the notice: kDeleteDismissed gives DISMISS here, while
    // the user's own leaving gives EXIT in a later test.
    manager.setCurrentMsgGroup(group(1, ""));
    posts.clear();

    ASSERT_TRUE(manager.deleteMessageGroupWithID(1, HVMessageGroupBuzManager::kDeleteDismissed));
    EXPECT_EQ(storedGroupIds(), std::vector<int64_t>{2});
    EXPECT_EQ(cachedGroupIds(), std::vector<int64_t>{2});
    EXPECT_EQ(manager.getMemberCount(1), 0);
    EXPECT_TRUE(activities.getAllActivityIDs(1).empty());
    // The activity whose own id equals the deleted group's id belongs to group 2 and stays.
    EXPECT_EQ(activities.getAllActivityIDs(2), std::vector<int64_t>{1});
    EXPECT_TRUE(HVDatabaseManager::getInstance()->getMsgGroupMessageDatabase().getLastMessageByGroupID(2));
    EXPECT_EQ(posts, (std::vector<std::string>{"HVNOTIFY_MSGGROUP_LIST", "HVNOTIFY_MSGGROUP_MESSAGE_COUNT_CHANGED",
                                               "HVNOTIFY_MSGGROUP_DISMISS groupid=1,stateCode=0,stateDesc="}));
}

// `posts` is not cleared here, so it covers the whole life of the group: add, update, member
// changes and deletion. Only the two notices that name no group may appear in it.
TEST_F(HVMessageGroupBuzManagerTest, WithNoGroupOpenNoGroupOrMemberNoticeIsPosted) {
    ASSERT_TRUE(manager.addMessageGroupWithGroup(group(1, "a", {"13800000001"})));
    ASSERT_TRUE(manager.updateMessageGroup(group(1, "b")));
    ASSERT_TRUE(manager.addMembers({member(1, "13800000002")}, 1));
    ASSERT_TRUE(manager.removeMembers({"13800000002"}, 1));
    ASSERT_TRUE(manager.deleteMessageGroupWithID(1, HVMessageGroupBuzManager::kDeleteLeft));
    for (const auto& post : posts) {
        EXPECT_TRUE(post == "HVNOTIFY_MSGGROUP_LIST" || post == "HVNOTIFY_MSGGROUP_MESSAGE_COUNT_CHANGED") << post;
    }
    EXPECT_EQ(manager.getMsGroupUnreadTotalCount(), 0);
}

// A member who leaves is marked removed and drops out of the count, here from 3 to 2, while the
// group stays. If the signed-in user is among those leaving, the whole group goes with its
// messages.
TEST_F(HVMessageGroupBuzManagerTest, TheUserLeavingDeletesTheGroupOthersLeavingAreMarkedRemoved) {
    ASSERT_TRUE(manager.addMessageGroupWithGroup(group(4, "g", {kMobile, "13800000002", "13800000003"})));
    storeMessage(4, 10);
    manager.setCurrentMsgGroup(group(4, ""));
    posts.clear();
    ASSERT_TRUE(manager.notifyMembersExitGroup(4, {"13800000002"}));
    EXPECT_EQ(manager.getMemberCount(4), 2);
    EXPECT_EQ(posts, std::vector<std::string>{"HVNOTIFY_MSGGROUP_MEMBER groupid=4,stateCode=0,stateDesc="});

    posts.clear();
    // The user's number comes second, so the whole list must be looked through before deciding
    // between marking members and deleting the group. The other member listed gets no member
    // notice, because the group itself is gone.
    ASSERT_TRUE(manager.notifyMembersExitGroup(4, {"13800000003", kMobile}));
    EXPECT_TRUE(storedGroupIds().empty());
    EXPECT_FALSE(HVDatabaseManager::getInstance()->getMsgGroupMessageDatabase().getLastMessageByGroupID(4));
    EXPECT_EQ(posts, (std::vector<std::string>{"HVNOTIFY_MSGGROUP_LIST", "HVNOTIFY_MSGGROUP_MESSAGE_COUNT_CHANGED",
                                               "HVNOTIFY_MSGGROUP_EXIT groupid=4,stateCode=0,stateDesc="}));
}

// The fixture's manager object outlives the change of user, so cached groups must not be tied to
// its lifetime. If the cache were kept, group 7 of the first user would be listed for the second.
TEST_F(HVMessageGroupBuzManagerTest, TheNextSignedInUserDoesNotSeeTheGroupsCachedForTheLastOne) {
    ASSERT_TRUE(manager.addMessageGroupWithGroup(group(7, "A's group")));
    ASSERT_EQ(cachedGroupIds(), std::vector<int64_t>{7});

    ProcessState::resetAll();  // as between two tests
    // The reset drops process-wide state, so the settings storage is installed again before the
    // new login number is written through HVSettings.
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber("13900000002");

    EXPECT_TRUE(storedGroupIds().empty());
    EXPECT_TRUE(cachedGroupIds().empty());
}

// Groups 2 and 3 share the newest date, 300, group 1 follows with 100, and group 4 has no message
// and comes last. The `false` passed for groups 2 and 3 leaves those messages unread, which gives
// the unread total of 2; the message of group 1 does not count.
TEST_F(HVMessageGroupBuzManagerTest, TheCacheListsNewestMessageFirstAndGroupsWithoutMessagesLast) {
    for (int64_t id : {1, 2, 3, 4}) ASSERT_TRUE(manager.addMessageGroupWithGroup(group(id, "g")));
    storeMessage(1, 100);
    storeMessage(2, 300, false);
    storeMessage(3, 300, false);
    // The messages were stored after the groups were cached. The refresh brings each group's
    // newest message and unread count up to date, and the sort order depends on them.
    for (int64_t id : {1, 2, 3, 4}) HVMessageGroupBuzManager::refreshMessageGroupData(manager.findMsgGroupWithMsgGroupID(id));
    const auto ids = cachedGroupIds();
    ASSERT_EQ(ids.size(), 4u);
    // Equal dates leave the order of groups 2 and 3 open, so the pair is put in ascending order
    // before it is compared.
    EXPECT_EQ((std::vector<int64_t>{std::min(ids[0], ids[1]), std::max(ids[0], ids[1])}), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(ids[2], 1);
    EXPECT_EQ(ids[3], 4);
    EXPECT_EQ(manager.getMsGroupUnreadTotalCount(), 2);
}

// A manager call made inside HVBuzTransaction::run joins the outer transaction through a
// savepoint. Its cache change and notices wait for the outermost commit, so undoing the outer
// transaction has to drop them along with the rows.
TEST_F(HVMessageGroupBuzManagerTest, AJoinedWriteThatIsUndoneLeavesNoRowNoCacheEntryAndNoAnnouncement) {
    // The outer transaction fails after the joined write was kept in its savepoint.
    const bool committed = HVBuzTransaction::run([&] {
        EXPECT_TRUE(manager.addMessageGroupWithGroup(group(8, "g", {"13800000001"})));
        // The exception does not leave run: it undoes the transaction and comes back as the result
        // false.
        throw NamedException("test", "undo everything");
    });
    EXPECT_FALSE(committed);
    EXPECT_TRUE(storedGroupIds().empty());
    EXPECT_FALSE(manager.findMsgGroupWithMsgGroupID(8));
    EXPECT_TRUE(posts.empty());

    // A joined write that fails is undone alone; the outer one commits and announces its own.
    refuseWritesOfGroup(9);
    EXPECT_TRUE(HVBuzTransaction::run([&] {
        // The inner failure is reported as false and does not spoil the outer transaction, which
        // still commits group 10. The member count of 0 for group 9 checks that its member row is
        // undone together with the group.
        EXPECT_FALSE(manager.addMessageGroupWithGroup(group(9, "refused", {"13800000001"})));
        EXPECT_TRUE(manager.addMessageGroupWithGroup(group(10, "kept")));
        EXPECT_TRUE(posts.empty());  // not before the outermost commit
    }));
    EXPECT_EQ(storedGroupIds(), std::vector<int64_t>{10});
    EXPECT_EQ(manager.getMemberCount(9), 0);
    EXPECT_EQ(cachedGroupIds(), std::vector<int64_t>{10});
    // Only group 10 was kept, so one pair of notices is expected. A second pair would mean that
    // the undone add of group 9 had still been announced.
    EXPECT_EQ(posts, (std::vector<std::string>{"HVNOTIFY_MSGGROUP_LIST", "HVNOTIFY_MSGGROUP_MESSAGE_COUNT_CHANGED"}));
}

// Six entries are applied in order: one add, one update and one deletion take effect, while a
// deletion with a null group, an unknown action and a null command are skipped without failing the
// sync. Group 2 therefore survives the deletion that names it and keeps the name "updated".
TEST_F(HVMessageGroupBuzManagerTest, SyncAppliesEachCommandAndKeepsItsTime) {
    for (int64_t id : {2, 3}) ASSERT_TRUE(manager.addMessageGroupWithGroup(group(id, "old", {"13800000001"})));
    manager.setCurrentMsgGroup(group(2, ""));
    posts.clear();
    // This is 9007199254740993, the smallest positive integer that a double cannot hold. If the id
    // passed through a double anywhere it would come back as 9007199254740992 and the lookups
    // below would miss.
    const int64_t big = (int64_t{1} << 53) + 1;
    auto created = group(big, "created", {kMobile, "13800000005"});
    auto nameless = std::make_shared<HVModelMessageGroupMember>();  // no mobile: not a member
    nameless->setGroupID(big);
    created->groupMemberList.push_back(nameless);
    ASSERT_TRUE(manager.processSyncMsgGroupCmds({command(HVMessageGroupBuzManager::kSyncAdd, big, created),
                                                 command(HVMessageGroupBuzManager::kSyncUpdate, 2, group(2, "updated")),
                                                 command(HVMessageGroupBuzManager::kSyncDelete, 3, group(3, "")),
                                                 command(HVMessageGroupBuzManager::kSyncDelete, 2, nullptr),
                                                 command(3, 2, group(2, "action 3 does nothing")), nullptr},
                                                777));
    EXPECT_EQ(storedGroupIds(), (std::vector<int64_t>{2, big}));
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(2)->converGroupName(), "updated");
    EXPECT_EQ(manager.getMemberCount(big), 2);
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(big)->msgGroupID, big);
    EXPECT_FALSE(manager.findMsgGroupWithMsgGroupID(3));
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(HVMessageGroupBuzManager::kSyncConverGroupTimeKey), "777");
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back(), HVMessageGroupBuzManager::kSyncGroupEnd);
    // The update notice of a sync carries just the group id, without the stateCode and stateDesc
    // that a direct update adds. It is posted because group 2 is open. The end notice must come
    // after everything else.
    EXPECT_NE(std::find(posts.begin(), posts.end(), "HVNOTIFY_MSGGROUP_UPDATE groupid=2"), posts.end());
}

// A sync reads which rows are stored once for all its groups and inserts new members many to a
// statement: stored rows must still be updated in place, a row listed twice written once, and rows
// kept in the order listed, past the size of one multi-row insert.
TEST_F(HVMessageGroupBuzManagerTest, ASyncUpdatesStoredRowsInPlaceAndInsertsNewOnesInTheOrderListed) {
    auto before = group(1, "old", {"13800000001", "13800000002"});
    // Starting as removed lets the later status 0 show that a sync can bring a member back in its
    // existing row.
    before->groupMemberList[0]->setStatus(1);  // removed before
    ASSERT_TRUE(manager.addMessageGroupWithGroup(before));
    storeMessage(1, 1000, false);
    storeMessage(1, 2000, false);

    auto renamed = group(1, "renamed");
    // Login 13800000001 is already stored and is updated. Login 13800000003 is new and listed
    // twice: the second listing supplies the name, but the row keeps the place of the first. Login
    // 13800000002 is not listed here, yet its row stays.
    renamed->groupMemberList = {member(1, "13800000001", "back again"), member(1, "13800000003", "first listing"),
                                member(1, "13800000003", "second listing"), member(1, "13800000004", "new")};
    renamed->groupMemberList[0]->setStatus(0);
    auto large = group(2, "large");
    std::vector<std::string> largeLogins;
    for (int n = 0; n < 70; ++n) {
        // The middle part is 1000 plus n * 37 modulo 100, giving 1000, 1037, 1074, 1011 for n from
        // 0 to 3. As 37 and 100 share no factor, the 70 logins are distinct, and they are not
        // ascending. Rows sorted by login would therefore not match rows kept in the order listed.
        largeLogins.push_back("1370000" + std::to_string(1000 + (n * 37) % 100) + std::to_string(n % 10));
        large->groupMemberList.push_back(member(2, largeLogins.back(), "m" + std::to_string(n)));
    }
    // The user's own row comes 71st, after the generated members, so the flags of group 2 must
    // take in rows from the end of a long list.
    auto self = member(2, kMobile, "me");
    self->setForbidSmsDown(1);
    self->setRoleCode("QUN-MANAGER");
    large->groupMemberList.push_back(self);
    largeLogins.push_back(kMobile);
    // Listed with group 2 but naming group 1, where it is stored: an update of that row.
    large->groupMemberList.push_back(member(1, "13800000002", "named by group 1"));
    using Manager = HVMessageGroupBuzManager;
    // Group 3 is added and then updated within one sync. The stored rows are read only once, so
    // the second command has to know of the row the first one brought in, or it would be inserted
    // twice.
    ASSERT_TRUE(manager.processSyncMsgGroupCmds({command(Manager::kSyncUpdate, 1, renamed),
                                                 command(Manager::kSyncAdd, 2, large),
                                                 command(Manager::kSyncAdd, 3, group(3, "three")),
                                                 command(Manager::kSyncUpdate, 3, group(3, "three again"))},
                                                5));

    EXPECT_EQ(storedGroupIds(), (std::vector<int64_t>{1, 2, 3}));
    // Each group's rows in the order written: login name, name and status.
    const auto rowsOf = [](int64_t groupId) {
        std::vector<std::string> rows;
        HVDatabaseManager::getInstance()->innerDatabase()->queryInDatabase([&](SQLiteDatabase& db) {
            // The row id gives the order of insertion. An updated row keeps its id, so a row that
            // was deleted and inserted again would move to the end: 13800000002 is written with
            // group 2 but must still come second in group 1.
            SQLiteResultSet stored = db.executeQuery(
                    "select loginname, name, status from message_group_member where group_id=? order by id", groupId);
            while (stored.next()) {
                rows.push_back(stored.stringForColumn(0) + " " + stored.stringForColumn(1) + " " +
                               std::to_string(stored.longForColumn(2)));
            }
        });
        return rows;
    };
    EXPECT_EQ(rowsOf(1), (std::vector<std::string>{"13800000001 back again 0", "13800000002 named by group 1 0",
                                                   "13800000003 second listing 0", "13800000004 new 0"}));
    std::vector<std::string> largeRows;
    // The login is the part before the first space, and only the order of logins matters for the
    // large group.
    for (const auto& row : rowsOf(2)) largeRows.push_back(row.substr(0, row.find(' ')));
    EXPECT_EQ(largeRows, largeLogins);
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(1)->converGroupName(), "renamed");
    // The two unread messages stored before the sync must still be counted after the group's
    // fields are overwritten.
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(1)->unReadedCount, 2);
    // Group 1 has no row for the user, so its flag stays false even though the same sync sets it
    // for group 2.
    EXPECT_FALSE(manager.findMsgGroupWithMsgGroupID(1)->isForbitSMS);
    EXPECT_TRUE(manager.findMsgGroupWithMsgGroupID(2)->isForbitSMS);
    EXPECT_TRUE(manager.findMsgGroupWithMsgGroupID(2)->selfIsManager);
    EXPECT_EQ(manager.findMsgGroupWithMsgGroupID(3)->converGroupName(), "three again");
}

// Commands on groups 2 and 5 are refused by the store, while those on groups 1 and 6 go through.
// The sync as a whole still returns true and records its time, 900, so one refused command does
// not hold back the others.
TEST_F(HVMessageGroupBuzManagerTest, AFailingSyncCommandIsUndoneAloneAndNothingUndoneIsAnnounced) {
    for (int64_t id : {1, 2}) ASSERT_TRUE(manager.addMessageGroupWithGroup(group(id, "old")));
    manager.setCurrentMsgGroup(group(2, ""));
    refuseWritesOfGroup(2);
    refuseWritesOfGroup(5);
    posts.clear();
    ASSERT_TRUE(manager.processSyncMsgGroupCmds({command(HVMessageGroupBuzManager::kSyncDelete, 2, group(2, "")),
                                                 command(HVMessageGroupBuzManager::kSyncDelete, 1, group(1, "")),
                                                 command(HVMessageGroupBuzManager::kSyncAdd, 5, group(5, "refused")),
                                                 command(HVMessageGroupBuzManager::kSyncAdd, 6, group(6, "new"))},
                                                900));
    EXPECT_EQ(storedGroupIds(), (std::vector<int64_t>{2, 6}));
    auto cached = cachedGroupIds();
    // No group here has a message, so the cache order carries no meaning and is sorted away.
    std::sort(cached.begin(), cached.end());
    EXPECT_EQ(cached, (std::vector<int64_t>{2, 6}));
    // The refused deletion of the open group announced no exit.
    for (const auto& post : posts) EXPECT_EQ(post.find("HVNOTIFY_MSGGROUP_EXIT"), std::string::npos) << post;
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(HVMessageGroupBuzManager::kSyncConverGroupTimeKey), "900");
}

// Twenty readers walk the cached list while the main thread applies 30 syncs of ten commands. A
// list counts as torn when it holds a null entry, a group without an id, or the same id twice.
TEST_F(HVMessageGroupBuzManagerTest, ReadersOfTheCacheNeverSeeATornListWhileSyncCommandsApply) {
    std::atomic<bool> done{false};
    std::atomic<int> badLists{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 20; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                const auto list = manager.findAllMsgGroups();
                std::set<int64_t> seen;
                for (const auto& cached : *list) {
                    // insert reports false in `second` when the id was seen earlier in this list,
                    // which is how a duplicate is found.
                    if (!cached || !cached->msgGroupID || !seen.insert(*cached->msgGroupID).second) ++badLists;
                    else cached->converGroupName();  // a nameless group's name comes from its members
                }
                manager.getMsGroupUnreadTotalCount();
                // The results of these two calls are not needed; they add lookups and a sum over
                // the cache to the concurrent load.
                manager.findMsgGroupWithMsgGroupID(int64_t{3});
            }
        });
    }
    for (int round = 0; round < 30; ++round) {
        std::vector<GroupSyncCommand> commands;
        for (int64_t id = 1; id <= 10; ++id) {
            // The removals shift with the round: ids 3, 6 and 9 in round 0, then 2, 5 and 8, then
            // 1, 4, 7 and 10. Groups thus keep leaving and entering the list while it is read.
            // Even ids get an empty name, which sends readers to the members for one.
            const bool remove = (id + round) % 3 == 0;
            commands.push_back(command(remove ? HVMessageGroupBuzManager::kSyncDelete : HVMessageGroupBuzManager::kSyncUpdate,
                                       id, group(id, id % 2 ? "round " + std::to_string(round) : "")));
        }
        ASSERT_TRUE(manager.processSyncMsgGroupCmds(commands, round));
    }
    // The readers loop until this is set, so joining them first would wait forever.
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(badLists, 0);
    EXPECT_EQ(cachedGroupIds().size(), storedGroupIds().size());
}

// Each round runs two writers of the cached group at once; the race shows in some rounds of many.
TEST_F(HVMessageGroupBuzManagerTest, MemberRefreshesRacingArrivalsNeverLoseTheGroupsNewestMessage) {
    ASSERT_TRUE(manager.addMessageGroupWithGroup(group(7, "g", {kMobile})));
    const auto self = manager.getMemberByMobile(std::string(kMobile), int64_t{7});
    ASSERT_TRUE(self);
    int lost = 0;
    for (int round = 0; round < 300; ++round) {
        auto message = std::make_shared<HVModelMessage>();
        message->groupID = 7;
        message->messageType = 0;
        // Dates rise from 1000 to 1299, so the message of the current round is always the newest
        // of the group.
        message->date = 1000 + round;
        message->readed = 1;
        // The record is copied, so the refresher thread works on its own object and `self` stays
        // unchanged for later rounds.
        auto changed = std::make_shared<HVModelMessageGroupMember>(*self);
        changed->setForbidSmsDown(round % 2);  // each refresh caches a new record
        std::thread refresher([&] { manager.updateMember(changed); });
        // This runs while the refresher may be rebuilding the same cached group. A refresh that
        // read the group before the message arrived and stored it afterwards would put the older
        // newest message back. The check waits for the join, when both writers have finished.
        HVUserMessageBuzManager().addMessage(message, 1);
        refresher.join();
        const auto cached = manager.findMsgGroupWithMsgGroupID(int64_t{7});
        if (!cached || !cached->msgNewest || cached->msgNewest->date != message->date) ++lost;
    }
    EXPECT_EQ(lost, 0);
}

// An update reads a group and then caches it again, so a deletion that falls between the two steps
// could be reversed in the cache. Two hundred groups give the threads many chances to meet in that
// gap.
TEST_F(HVMessageGroupBuzManagerTest, AGroupDeletedWhileItIsRefreshedStaysDeleted) {
    int cameBack = 0;
    for (int64_t id = 1; id <= 200; ++id) {
        const auto stored = group(id, "g");
        ASSERT_TRUE(manager.addMessageGroupWithGroup(stored));
        // The update's result is ignored because either thread may win: an update that comes after
        // the deletion may fail, and only the final absence of the group matters.
        std::thread updater([&] { HVMessageGroupBuzManager().updateMessageGroup(stored); });
        manager.deleteMessageGroupWithID(id, HVMessageGroupBuzManager::kDeleteDismissed);
        updater.join();
        if (manager.findMsgGroupWithMsgGroupID(id)) ++cameBack;
    }
    EXPECT_EQ(cameBack, 0);
    EXPECT_EQ(cachedGroupIds().size(), storedGroupIds().size());
}

}  // namespace
}  // namespace quenta

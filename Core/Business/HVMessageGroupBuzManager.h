#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupCache.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Protocol/HVPTModelSyncConversationGroupCmd.h"
#include "Core/Utils/Outcome.h"

namespace quenta {

class HVDatabaseManager;
class HVMsgGroupMemberDatabase;
class MessageGroupRefreshReads;

// The one way in which group and member rows are written: every write is one transaction of the
// user's main file (joined when called inside another), and only once it is kept does the group
// cache change and the change get announced. Keeps the group cache in step with the store, knows
// the group conversation open on screen and answers the screens' reads of groups and members.
// All state is class-wide; instances are free to make. Callable from any thread.
class HVMessageGroupBuzManager {
public:
    using Group = std::shared_ptr<HVModelMessageGroup>;
    using Groups = std::vector<Group>;
    using Member = std::shared_ptr<HVModelMessageGroupMember>;
    using Members = std::vector<Member>;

    static constexpr const char* kMsgGroupList = "HVNOTIFY_MSGGROUP_LIST";
    static constexpr const char* kMsgGroupMessageCountChanged = "HVNOTIFY_MSGGROUP_MESSAGE_COUNT_CHANGED";
    static constexpr const char* kMsgGroupUpdate = "HVNOTIFY_MSGGROUP_UPDATE";
    static constexpr const char* kMsgGroupDismiss = "HVNOTIFY_MSGGROUP_DISMISS";
    static constexpr const char* kMsgGroupExit = "HVNOTIFY_MSGGROUP_EXIT";
    static constexpr const char* kMsgGroupMember = "HVNOTIFY_MSGGROUP_MEMBER";
    static constexpr const char* kSyncGroupEnd = "HVNOTIFY_SYNC_GROUP_END";
    static constexpr const char* kSyncConverGroupTimeKey = "syncConverGroupTime";
    static constexpr const char* kManagerRole = "QUN-MANAGER";
    // Deletion types: the group was dismissed; the user left or was removed.
    static constexpr int kDeleteDismissed = 1;
    static constexpr int kDeleteLeft = 0;
    // Actions of the group synchronisation's commands.
    static constexpr int32_t kSyncAdd = 0;
    static constexpr int32_t kSyncDelete = 1;
    static constexpr int32_t kSyncUpdate = 2;

    // The group cache, loaded from the store by the first call of the process.
    static HVMessageGroupCache& defaultMsgGroupCache();
    static HVMessageGroupMemberCache& defaultMsgGroupMemberCache();
    // Replaces the cache's groups by every stored group, refreshed.
    static void loadMsgGroupData(HVMessageGroupCache& cache);
    // Reads the group's newest message (kept as it was when the store has none), unread count and
    // derived flags into a copy of the record and hands the copy to the cache; a group no longer
    // stored leaves the cache instead.
    static void refreshMessageGroupData(const Group& group, HVMessageGroupCache& cache);
    static void refreshMessageGroupData(const Group& group);
    // The same for each group, under one hold of the cache's lock and in one read of the store.
    static void refreshMessageGroups(const Groups& groups, HVMessageGroupCache& cache);
    // `isForbitSMS` and `selfIsManager` of the signed-in user in the group.
    static void setForbitSmsAndManagerFlag(HVModelMessageGroup& group, const HVMsgGroupMemberDatabase& members);
    static void resetMsgGroupCache();
    static void resetMsgGroupMemberCache(const Number& groupId);
    // Both caches from the current user's store (after a sign-in).
    static void resetCache();

    // Reads ----------------------------------------------------------------------------------
    Group findMsgGroupWithMsgGroupID(const Number& groupId) const;
    HVMessageGroupCache::GroupList findAllMsgGroups() const;
    Group getCurrentMsgGroup() const;
    void setCurrentMsgGroup(const Group& group);
    bool isCurrentGroup(const Number& groupId) const;
    Members getMembersByGroupID(const Number& groupId) const;
    Member getMemberByMobile(const Text& loginName) const;
    Member getMemberByMobile(const Text& loginName, const Number& groupId) const;
    // The open group's members: those with a non-zero sequence first, by sequence then name;
    // then the others by name (names in the locale's standard order, numbers by value).
    Members getCurrentMembers() const;
    int64_t getMemberCount(const Number& groupId) const;
    int64_t getMsGroupUnreadTotalCount() const;

    // Writes: true when their transaction was kept ---------------------------------------------
    // A group already cached is updated instead (its members are left as they are).
    bool addMessageGroupWithGroup(const Group& group);
    bool updateMessageGroup(const Group& group);
    // Removes the group with its members, messages and activities.
    bool deleteMessageGroupWithID(const Number& groupId, int type);
    // Stores the groups with their members; a group whose rows are refused is undone alone (a
    // file that cannot be written undoes them all). Answers the groups that were stored (none when
    // the transaction was undone). Leaves the cache as it is.
    Groups updateOrAddMessageGroupWithMembers(const Groups& groups);
    // Applies the commands of a group synchronisation and keeps its time, in one transaction;
    // a command whose rows are refused is undone alone, while a file that cannot be written undoes
    // the whole synchronisation (false). Commands without a group are skipped.
    bool processSyncMsgGroupCmds(const std::vector<std::shared_ptr<HVPTModelSyncConversationGroupCmd>>& commands,
                                 int64_t syncTime);
    bool updateMember(const Member& member);
    bool addMembers(const Members& members, const Number& groupId);
    bool updateMembers(const Members& members, const Number& groupId);
    bool removeMembers(const std::vector<std::string>& loginNames, const Number& groupId);
    // Members who left or were removed; when the list names the signed-in user the whole group is
    // deleted.
    bool notifyMembersExitGroup(const Number& groupId, const std::vector<std::string>& loginNames);
    // Recomputes the group's flags ("HVNOTIFY_MSGGROUP_LIST" when `isForbitSMS` changed) and
    // announces the member change of the open group.
    void notifyMemberRefresh(const Number& groupId, const Outcome& outcome);

private:
    // The refreshed copy that refreshMessageGroupData hands to the cache; none for a group without id.
    static Group refreshedCopy(const Group& group, const HVMessageGroupCache& cache, const HVDatabaseManager& store,
                               const MessageGroupRefreshReads& reads);
    static void postListChanged();
    // "HVNOTIFY_MSGGROUP_UPDATE" with only the open group's id, then its member refresh.
    void announceOpenGroupUpdated();
};

}  // namespace quenta

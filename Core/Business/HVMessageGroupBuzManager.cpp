/*
 * Keeps the group conversations and their members in the store, and a cache of groups for the
 * screens to read. Writes run in HVBuzTransaction and leave cache changes and notifications to
 * afterCommit(), so listeners do not hear of rows that may still be undone. A refresh takes the
 * cache's writing lock, reads the store and replaces the record with a changed copy. The id of the
 * group open on screen decides whether news about a single group is posted. A sync stores all its
 * groups first and refreshes them together at the end.
 */
#include "Core/Business/HVMessageGroupBuzManager.h"

#include <algorithm>
#include <mutex>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/MessageGroupBatchStore.h"
#include "Core/Business/MessageGroupRefreshReads.h"
#include "Core/Business/RequestSending.h"
#include "Core/Business/StoreBackedCache.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/HalvoCompare.h"
#include "Core/Utils/Outcome.h"

namespace quenta {

namespace {
std::mutex currentGroupMutex;
Number currentGroupId;  // the group conversation open on screen

// Returns a copy taken under the lock, so a caller works with one steady id while the screen may
// move to another group.
Number openGroupId() {
    std::lock_guard lock(currentGroupMutex);
    return currentGroupId;
}

// No group is ever open under a missing id, even when nothing is on screen and both values are
// empty. Callers rely on this and dereference the id after a true answer.
bool isOpenGroup(const Number& groupId) {
    const Number open = openGroupId();
    return groupId && open && *groupId == *open;
}

std::shared_ptr<HVDatabaseManager> messageGroupDatabase() { return HVDatabaseManager::getInstance(); }

// Runs the reads of `work` in one read transaction of the user's file: refreshing many groups
// takes one lock of the file instead of four per group.
void inOneSnapshot(const std::function<void(const HVDatabaseManager& store)>& work) {
    // Held for the whole call, so the database object outlives the reads.
    const auto store = messageGroupDatabase();
    if (const auto queue = store->innerDatabase()) {
        queue->queryInSnapshot([&](SQLiteDatabase&) { work(*store); });
    } else {
        // Without an inner database the work still runs, only not inside a shared snapshot.
        work(*store);
    }
}

// Success with an empty text, and "groupid".
Dictionary succeeded(int64_t groupId) {
    Dictionary info = Outcome{Outcome::kSuccessCode, std::string()}.dictionary();
    info["groupid"] = groupId;
    return info;
}

using RequestSending::post;

// `isForbitSMS` and `selfIsManager` from the signed-in user's member row in the group.
void setSelfFlags(HVModelMessageGroup& group, const std::string& login, const HVMessageGroupBuzManager::Member& self) {
    // Without a member row of the signed-in user the flag becomes false; a missing value in the
    // row is not 1 and gives false too.
    group.isForbitSMS = self && self->forbidSmsDown() == 1;
    // An empty login is ruled out first, or it would match a group whose creator name is empty.
    const bool creator = !login.empty() && group.converGroupCreatorLoginName == login;
    const Text role = self ? self->roleCode() : std::nullopt;
    // The creator is a manager whatever the member row says. For others the role may stand
    // anywhere in the role code, so a code that holds more than this role also counts.
    group.selfIsManager = creator || (role && role->find(HVMessageGroupBuzManager::kManagerRole) != std::string::npos);
}

// Opens no transaction itself: both callers run it inside theirs, so the names are handled
// together or not at all.
void markRemoved(const Number& groupId, const std::vector<std::string>& loginNames) {
    const auto store = messageGroupDatabase()->getMsgGroupMemberDatabase();
    for (const auto& loginName : loginNames) store.removeMemberByMobile(groupId, loginName);
}
}  // namespace

namespace {

// Pairs the one group cache with the function that fills it. Reading through
// defaultMsgGroupCache() and reloading through resetMsgGroupCache() both go through here and so
// act on the same cache.
StoreBackedCache<HVMessageGroupCache>& storedGroups() {
    static StoreBackedCache<HVMessageGroupCache> cache(&HVMessageGroupBuzManager::loadMsgGroupData);
    return cache;
}

}  // namespace

HVMessageGroupCache& HVMessageGroupBuzManager::defaultMsgGroupCache() { return storedGroups().get(); }

HVMessageGroupMemberCache& HVMessageGroupBuzManager::defaultMsgGroupMemberCache() {
    // The outer static runs the lambda once, even when several threads arrive together, so the
    // reset is registered a single time.
    static HVMessageGroupMemberCache& cache = []() -> HVMessageGroupMemberCache& {
        static HVMessageGroupMemberCache instance;
        ProcessState::addReset(&instance, [] { instance.clearAll(); });
        return instance;
    }();
    return cache;
}

void HVMessageGroupBuzManager::loadMsgGroupData(HVMessageGroupCache& cache) {
    // Cleared and loaded as one change: a writer between the two would be lost.
    const auto writing = cache.lockForWriting();
    // Emptied before the copies are made, so refreshedCopy() cannot carry a newest message over
    // from the old list when the store has none.
    cache.clearAll();
    inOneSnapshot([&](const HVDatabaseManager& store) {
        const auto groups = store.getMessageGroupDatabase().loadRawMessageGroupList();
        const MessageGroupRefreshReads reads(store, groups);
        for (const auto& group : groups) {
            // A record without a group id gives no copy and is left out of the cache.
            if (auto fresh = refreshedCopy(group, cache, store, reads)) cache.updateMsgGroup(fresh);
        }
    });
}

HVMessageGroupBuzManager::Group HVMessageGroupBuzManager::refreshedCopy(const Group& group,
                                                                       const HVMessageGroupCache& cache,
                                                                       const HVDatabaseManager& store,
                                                                       const MessageGroupRefreshReads& reads) {
    if (!group || !group->msgGroupID) return nullptr;
    // The cache's records are never changed once handed out: readers hold them without its lock.
    auto fresh = std::make_shared<HVModelMessageGroup>(*group);
    // The newest message comes from the store if it has one, else from the record passed in, else
    // from the cached record. The last step keeps the message on the list when an update arrives
    // without one.
    if (auto last = store.getMsgGroupMessageDatabase().getLastMessageByGroupID(fresh->msgGroupID)) {
        fresh->msgNewest = std::move(last);
    } else if (!fresh->msgNewest) {
        if (const auto cached = cache.getByGroupID(fresh->msgGroupID)) fresh->msgNewest = cached->msgNewest;
    }
    fresh->unReadedCount = reads.unreadCount(*fresh->msgGroupID);
    // Both flags are worked out again for the signed-in user; whatever the incoming record carried
    // is overwritten.
    setSelfFlags(*fresh, reads.loginName(), reads.self(*fresh->msgGroupID));
    return fresh;
}

void HVMessageGroupBuzManager::refreshMessageGroups(const Groups& groups, HVMessageGroupCache& cache) {
    // Locked before the snapshot is taken. The other way round, another writer could update the
    // cache in between and have its newer record replaced by older reads.
    const auto writing = cache.lockForWriting();
    inOneSnapshot([&](const HVDatabaseManager& store) {
        // Read under the lock after a deletion's commit, or before the deletion removes the group.
        const MessageGroupRefreshReads reads(store, groups);
        for (const auto& group : groups) {
            if (!group || !group->msgGroupID) continue;
            // A group that is gone from the store is taken out of the cache and not put back: if
            // group 12 is updated and then deleted before this refresh runs, it must not reappear
            // on the list.
            if (!reads.isStored(*group->msgGroupID)) {
                cache.removeMsgGroup(group->msgGroupID);
            } else if (auto fresh = refreshedCopy(group, cache, store, reads)) {
                cache.updateMsgGroup(fresh);
            }
        }
    });
}

void HVMessageGroupBuzManager::refreshMessageGroupData(const Group& group, HVMessageGroupCache& cache) {
    refreshMessageGroups({group}, cache);
}

void HVMessageGroupBuzManager::refreshMessageGroupData(const Group& group) {
    refreshMessageGroups({group}, defaultMsgGroupCache());
}

void HVMessageGroupBuzManager::setForbitSmsAndManagerFlag(HVModelMessageGroup& group,
                                                          const HVMsgGroupMemberDatabase& members) {
    const std::string login = HVSettings::getInstance()->loginMobileNumber();
    // An empty login skips the query, and both flags come out false.
    setSelfFlags(group, login, login.empty() ? nullptr : members.getMemberByMobile(login, group.msgGroupID));
}

void HVMessageGroupBuzManager::resetMsgGroupCache() { storedGroups().reload(); }

void HVMessageGroupBuzManager::resetMsgGroupMemberCache(const Number& groupId) {
    if (groupId) {
        // With a group, its stored members, deleted ones included, are handed to the member cache;
        // without one the cache is emptied and nothing is read here.
        defaultMsgGroupMemberCache().onMembersAdd(
            messageGroupDatabase()->getMsgGroupMemberDatabase().getMembersByGroupIDIncludeDelete(groupId));
    } else {
        defaultMsgGroupMemberCache().clearAll();
    }
}

void HVMessageGroupBuzManager::resetCache() {
    resetMsgGroupCache();
    resetMsgGroupMemberCache(std::nullopt);
}

// Reads ------------------------------------------------------------------------------------------

HVMessageGroupBuzManager::Group HVMessageGroupBuzManager::findMsgGroupWithMsgGroupID(const Number& groupId) const {
    return defaultMsgGroupCache().getByGroupID(groupId);
}

HVMessageGroupCache::GroupList HVMessageGroupBuzManager::findAllMsgGroups() const {
    return defaultMsgGroupCache().getAllMsgGroups();
}

HVMessageGroupBuzManager::Group HVMessageGroupBuzManager::getCurrentMsgGroup() const {
    // Looked up by id on each call, so the caller gets the record as last refreshed and not the
    // object given to setCurrentMsgGroup().
    return defaultMsgGroupCache().getByGroupID(openGroupId());
}

void HVMessageGroupBuzManager::setCurrentMsgGroup(const Group& group) {
    std::lock_guard lock(currentGroupMutex);
    // Only the id is kept. A null group means that no conversation is open.
    currentGroupId = group ? group->msgGroupID : std::nullopt;
}

bool HVMessageGroupBuzManager::isCurrentGroup(const Number& groupId) const { return isOpenGroup(groupId); }

HVMessageGroupBuzManager::Members HVMessageGroupBuzManager::getMembersByGroupID(const Number& groupId) const {
    return messageGroupDatabase()->getMsgGroupMemberDatabase().getMembersByGroupIDIncludeDelete(groupId);
}

HVMessageGroupBuzManager::Member HVMessageGroupBuzManager::getMemberByMobile(const Text& loginName) const {
    return getMemberByMobile(loginName, openGroupId());
}

HVMessageGroupBuzManager::Member HVMessageGroupBuzManager::getMemberByMobile(const Text& loginName,
                                                                           const Number& groupId) const {
    return messageGroupDatabase()->getMsgGroupMemberDatabase().getMemberByMobile(loginName, groupId);
}

HVMessageGroupBuzManager::Members HVMessageGroupBuzManager::getCurrentMembers() const {
    const Number open = openGroupId();
    if (!open) return {};
    Members members = getMembersByGroupID(open);
    // Nulls go first, because the comparison below dereferences both sides.
    std::erase(members, nullptr);
    std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
        const int64_t first = a->sequence().value_or(0), second = b->sequence().value_or(0);
        // Members with a sequence come before those with zero or none, then smaller sequences
        // first, then names: sequences 0, 3, 1 end up as 1, 3, 0. The stable sort leaves full ties
        // in the order of the store.
        if ((first != 0) != (second != 0)) return first != 0;
        if (first != second) return first < second;
        return HalvoCompare::localizedStandardCompare(a->name().value_or(""), b->name().value_or("")) < 0;
    });
    return members;
}

int64_t HVMessageGroupBuzManager::getMemberCount(const Number& groupId) const {
    return messageGroupDatabase()->getMsgGroupMemberDatabase().getMemberCount(groupId);
}

int64_t HVMessageGroupBuzManager::getMsGroupUnreadTotalCount() const {
    int64_t total = 0;
    const auto groups = findAllMsgGroups();  // held: the cache may drop its list meanwhile
    // A group without an unread count adds zero.
    for (const auto& group : *groups) total += group->unReadedCount.value_or(0);
    return total;
}

// Writes -----------------------------------------------------------------------------------------

void HVMessageGroupBuzManager::postListChanged() {
    // Called after the cache has been brought up to date, so a listener that reads the groups
    // again finds the new state.
    post(kMsgGroupList);
    post(kMsgGroupMessageCountChanged);
}

void HVMessageGroupBuzManager::announceOpenGroupUpdated() {
    // Read once, so both announcements name the same group. If the screen moves on in between,
    // notifyMemberRefresh() still refreshes the flags but posts no member change.
    const Number open = openGroupId();
    if (!open) return;
    post(kMsgGroupUpdate, {{"groupid", *open}});
    notifyMemberRefresh(open, Outcome{});
}

bool HVMessageGroupBuzManager::addMessageGroupWithGroup(const Group& group) {
    if (!group) return false;
    // A group that is already cached takes the update path, which also tells the open
    // conversation. The cache decides this, not the store.
    if (defaultMsgGroupCache().getByGroupID(group->msgGroupID)) return updateMessageGroup(group);
    return HVBuzTransaction::run([&] {
        MessageGroupBatchStore(*messageGroupDatabase(), Groups{group}).storeGroup(*group);
        // The block holds the shared pointer, so the record lives until the commit. Refreshing
        // comes before posting, because listeners read the cache.
        HVBuzTransaction::afterCommit([group] {
            refreshMessageGroupData(group);
            postListChanged();
        });
    });
}

bool HVMessageGroupBuzManager::updateMessageGroup(const Group& group) {
    if (!group) return false;
    return HVBuzTransaction::run([&] {
        messageGroupDatabase()->getMessageGroupDatabase().updateMsgGroup(*group);
        HVBuzTransaction::afterCommit([group] {
            refreshMessageGroupData(group);
            postListChanged();
            // Posted only for the group on screen; a true answer also guarantees that the id can
            // be dereferenced.
            if (isOpenGroup(group->msgGroupID)) post(kMsgGroupUpdate, succeeded(*group->msgGroupID));
        });
    });
}

bool HVMessageGroupBuzManager::deleteMessageGroupWithID(const Number& groupId, int type) {
    if (!groupId) return false;
    return HVBuzTransaction::run([&] {
        const auto store = messageGroupDatabase();
        // The group, its messages and its activities go in one transaction, so a failure leaves
        // none of them removed alone.
        store->getMessageGroupDatabase().deleteMessageGroupWithID(groupId);
        store->getMsgGroupMessageDatabase().removeMessageByGroupID(groupId);
        const auto activities = store->getActivityDatabase();
        for (const int64_t activityId : activities.getAllActivityIDs(groupId)) activities.removeActivity(activityId);
        // The id is copied into the block, since the reference passed in may no longer be valid
        // when the commit comes.
        HVBuzTransaction::afterCommit([id = *groupId, type] {
            {
                HVMessageGroupCache& cache = defaultMsgGroupCache();
                // The lock ends with this scope, before anything is posted, so listeners are not
                // called while the cache is locked for writing.
                const auto writing = cache.lockForWriting();
                cache.removeMsgGroup(id);
            }
            postListChanged();
            // Only kDeleteDismissed is announced as a dismissal; any other type counts as leaving
            // the group.
            if (isOpenGroup(id)) post(type == kDeleteDismissed ? kMsgGroupDismiss : kMsgGroupExit, succeeded(id));
        });
    });
}

HVMessageGroupBuzManager::Groups HVMessageGroupBuzManager::updateOrAddMessageGroupWithMembers(const Groups& groups) {
    // Collects the groups that were really stored, for the caller to refresh. The method itself
    // does not put their new records into the cache.
    Groups stored;
    const bool kept = HVBuzTransaction::run([&] {
        // All in one savepoint; only when that fails each in its own, so a refused row undoes only
        // its group (a savepoint per group costs a journal of its own). A file that cannot be
        // written fails them all instead. Which rows are stored is read again after a failure: the
        // undone savepoint took its inserts with it.
        const bool allKept = HVBuzTransaction::run([&] {
            MessageGroupBatchStore batch(*messageGroupDatabase(), groups);
            for (const auto& group : groups) {
                if (group) batch.storeGroup(*group);
            }
        });
        // After a full success the groups are just listed, as the test of allKept skips the second
        // run. If B of A, B and C is refused, the first run is undone, each group is tried alone,
        // and A and C are returned.
        for (const auto& group : groups) {
            if (group && (allKept || HVBuzTransaction::run([&] {
                              MessageGroupBatchStore(*messageGroupDatabase(), Groups{group}).storeGroup(*group);
                          }))) {
                stored.push_back(group);
            }
        }
        // Runs once per batch for whichever group is open, also when that group is not among those
        // stored.
        HVBuzTransaction::afterCommit([] { HVMessageGroupBuzManager().announceOpenGroupUpdated(); });
    });
    // When the outer transaction is undone the single successes are undone with it, so the
    // collected list must not be returned.
    return kept ? stored : Groups{};
}

bool HVMessageGroupBuzManager::processSyncMsgGroupCmds(
    const std::vector<std::shared_ptr<HVPTModelSyncConversationGroupCmd>>& commands, int64_t syncTime) {
    return HVBuzTransaction::run([&] {
        // Additions and updates are gathered and stored after the loop, while deletions run as
        // they are met. A group that is both deleted and added in one batch therefore ends up
        // stored, whichever command came first.
        Groups toStore;
        for (const auto& command : commands) {
            if (!command || !command->conversationGroup) continue;
            if (command->action == kSyncAdd || command->action == kSyncUpdate) {
                toStore.push_back(command->conversationGroup);
            } else if (command->action == kSyncDelete) {
                deleteMessageGroupWithID(command->serverRecID, kDeleteLeft);
            }
        }
        Groups stored = updateOrAddMessageGroupWithMembers(toStore);
        HVSettings::getInstance()->setPrivateSettings(kSyncConverGroupTimeKey, syncTime);
        // Refreshed after the commit, each under the writers' lock: a message that arrives
        // meanwhile is either read here or applied to the refreshed record.
        HVBuzTransaction::afterCommit([stored = std::move(stored)] {
            // Only the groups that were stored are refreshed; deletions change the cache in their
            // own block after the commit.
            refreshMessageGroups(stored, defaultMsgGroupCache());
            for (const auto& group : stored) {
                // The open group is announced here after its record was refreshed, in addition to
                // the announcement that updateOrAddMessageGroupWithMembers() registers.
                if (isOpenGroup(group->msgGroupID)) HVMessageGroupBuzManager().announceOpenGroupUpdated();
            }
            postListChanged();
            // Posted last, when the cache is refreshed and the list change has been announced.
            post(kSyncGroupEnd);
        });
    });
}

bool HVMessageGroupBuzManager::updateMember(const Member& member) {
    if (!member) return false;
    return HVBuzTransaction::run([&] {
        messageGroupDatabase()->getMsgGroupMemberDatabase().updateMember(*member);
        // The group id is taken from the member now, so the block does not need the member later.
        // The refresh matters because the changed row may be the signed-in user's own, from which
        // the flags derive.
        HVBuzTransaction::afterCommit(
            [groupId = member->groupID()] { HVMessageGroupBuzManager().notifyMemberRefresh(groupId, Outcome{Outcome::kSuccessCode, ""}); });
    });
}

bool HVMessageGroupBuzManager::addMembers(const Members& members, const Number& groupId) {
    return HVBuzTransaction::run([&] {
        // The batch is built from the same members it then stores. The group id passed in is used
        // only to say whose members changed.
        MessageGroupBatchStore(*messageGroupDatabase(), members).storeMembers(members);
        HVBuzTransaction::afterCommit([groupId] { HVMessageGroupBuzManager().notifyMemberRefresh(groupId, Outcome{Outcome::kSuccessCode, ""}); });
    });
}

bool HVMessageGroupBuzManager::updateMembers(const Members& members, const Number& groupId) {
    return HVBuzTransaction::run([&] {
        // One store handle and one transaction serve all the members, so they change together;
        // null entries are skipped. As in addMembers(), the group id only directs the
        // notification.
        const auto store = messageGroupDatabase()->getMsgGroupMemberDatabase();
        for (const auto& member : members) {
            if (member) store.updateMember(*member);
        }
        HVBuzTransaction::afterCommit([groupId] { HVMessageGroupBuzManager().notifyMemberRefresh(groupId, Outcome{Outcome::kSuccessCode, ""}); });
    });
}

bool HVMessageGroupBuzManager::removeMembers(const std::vector<std::string>& loginNames, const Number& groupId) {
    return HVBuzTransaction::run([&] {
        markRemoved(groupId, loginNames);
        // The id is captured as a copy and is still valid when the commit comes.
        HVBuzTransaction::afterCommit([groupId] { HVMessageGroupBuzManager().notifyMemberRefresh(groupId, Outcome{Outcome::kSuccessCode, ""}); });
    });
}

bool HVMessageGroupBuzManager::notifyMembersExitGroup(const Number& groupId, const std::vector<std::string>& loginNames) {
    const std::string login = HVSettings::getInstance()->loginMobileNumber();
    // When the signed-in user is among those leaving, the whole group is deleted here and the
    // other names are not handled one by one: for a list of A and the user, only the deletion
    // runs.
    if (!login.empty() && std::find(loginNames.begin(), loginNames.end(), login) != loginNames.end()) {
        return deleteMessageGroupWithID(groupId, kDeleteLeft);
    }
    return HVBuzTransaction::run([&] {
        markRemoved(groupId, loginNames);
        HVBuzTransaction::afterCommit([groupId] {
            // Unlike removeMembers(), nothing is refreshed for a group that is not open: the
            // user's own row is not touched on this path, so the cached flags do not depend on it.
            if (isOpenGroup(groupId)) HVMessageGroupBuzManager().notifyMemberRefresh(groupId, Outcome{Outcome::kSuccessCode, ""});
        });
    });
}

void HVMessageGroupBuzManager::notifyMemberRefresh(const Number& groupId, const Outcome& outcome) {
    if (!groupId) return;
    HVMessageGroupCache& cache = defaultMsgGroupCache();
    bool smsChanged = false;
    {
        // Held from the lookup to the replacement, so a change another writer makes to this record
        // cannot fall between the two and be lost.
        const auto writing = cache.lockForWriting();
        if (const auto cached = cache.getByGroupID(groupId)) {
            auto fresh = std::make_shared<HVModelMessageGroup>(*cached);
            setForbitSmsAndManagerFlag(*fresh, messageGroupDatabase()->getMsgGroupMemberDatabase());
            smsChanged = fresh->isForbitSMS != cached->isForbitSMS;
            // The record is replaced only when a flag differs. A group that is not cached is not
            // added, but its member change may still be posted below.
            if (smsChanged || fresh->selfIsManager != cached->selfIsManager) cache.updateMsgGroup(fresh);
        }
    }
    // Posted after the lock is released. A change of the manager flag alone updates the cached
    // record without this notification.
    if (smsChanged) post(kMsgGroupList);
    // The flags above are brought up to date for any cached group; only the member notification is
    // limited to the open one.
    if (!isOpenGroup(groupId)) return;
    Dictionary info = outcome.dictionary();
    // The outcome's dictionary does not name the group, so the id is added for listeners to match
    // against their own.
    info["groupid"] = *groupId;
    post(kMsgGroupMember, std::move(info));
}

}  // namespace quenta

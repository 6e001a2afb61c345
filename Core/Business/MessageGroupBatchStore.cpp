/*
 * Writes groups and their members, choosing insert or update from sets of stored keys read up
 * front. The public constructors collect the ids and delegate to the private one, which does the
 * reading. storeGroup and storeMembers consult the sets and add what they insert, so a key met
 * twice in one batch is updated the second time.
 */
#include "Core/Business/MessageGroupBatchStore.h"

#include <utility>

#include "Core/Business/MessageGroupIds.h"

namespace quenta {

namespace {
// Takes the ids from the members, not from the groups holding them, because storeMembers looks
// each member up under the id it names.
std::vector<int64_t> groupIdsNamedByTheirMembers(const MessageGroupBatchStore::Groups& groups) {
    std::vector<int64_t> ids;
    for (const auto& group : groups) {
        if (!group) continue;
        const auto named = MessageGroupIds::namedByMembers(group->groupMemberList);
        ids.insert(ids.end(), named.begin(), named.end());
    }
    return ids;
}
}  // namespace

MessageGroupBatchStore::MessageGroupBatchStore(const HVDatabaseManager& store, const Groups& groups)
    : MessageGroupBatchStore(store, MessageGroupIds::ofGroups(groups), groupIdsNamedByTheirMembers(groups)) {}

MessageGroupBatchStore::MessageGroupBatchStore(const HVDatabaseManager& store, const Members& members)
    : MessageGroupBatchStore(store, {}, MessageGroupIds::namedByMembers(members)) {}

// An empty id list skips its query. The sets are read through groups_ and members_, which must
// therefore stay declared before them.
MessageGroupBatchStore::MessageGroupBatchStore(const HVDatabaseManager& store, const std::vector<int64_t>& groupIds,
                                               const std::vector<int64_t>& memberGroupIds)
    : groups_(store.getMessageGroupDatabase()),
      members_(store.getMsgGroupMemberDatabase()),
      storedGroups_(groupIds.empty() ? std::unordered_set<int64_t>{} : groups_.storedGroupIDs(groupIds)),
      storedMembers_(memberGroupIds.empty() ? HVMsgGroupMemberDatabase::StoredLoginNames{}
                                            : members_.storedLoginNames(memberGroupIds)) {}

void MessageGroupBatchStore::storeGroup(HVModelMessageGroup& group) {
    const bool stored = group.msgGroupID && storedGroups_.contains(*group.msgGroupID);
    groups_.addMessageGroup(group, stored);
    if (group.msgGroupID) storedGroups_.insert(*group.msgGroupID);
    storeMembers(group.groupMemberList);
}

void MessageGroupBatchStore::storeMembers(const Members& members) {
    // New rows are inserted together; before an update of a stored row, those listed before it, so
    // that rows are written in the members' order (a member listed twice is inserted, then updated).
    std::vector<const HVModelMessageGroupMember*> inserts;
    for (const auto& member : members) {
        if (!member || !member->loginName() || !member->groupID()) continue;
        auto& loginNames = storedMembers_[*member->groupID()];
        if (loginNames.insert(*member->loginName()).second) {
            inserts.push_back(member.get());
            continue;
        }
        // With A new, B stored and C new, A is inserted, B updated, and C inserted after the loop.
        // Two stored rows in a row pass an empty list here.
        members_.insertMembers(std::exchange(inserts, {}));
        members_.updateMember(*member);
    }
    members_.insertMembers(inserts);
}

}  // namespace quenta

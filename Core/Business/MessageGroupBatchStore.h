#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

// Stores conversation groups and their members inside the caller's write (a transaction on the
// write queue), as HVMessageGroupDatabase::addMessageGroup and HVMsgGroupMemberDatabase::addMember
// store them, in the same order. Which rows are stored is read once, for all the groups it is
// made for, instead of once per row; its own inserts are added as it goes. Made anew for each
// write: a rolled-back write leaves it stale.
class MessageGroupBatchStore {
public:
    using Groups = std::vector<std::shared_ptr<HVModelMessageGroup>>;
    using Members = std::vector<std::shared_ptr<HVModelMessageGroupMember>>;

    MessageGroupBatchStore(const HVDatabaseManager& store, const Groups& groups);
    MessageGroupBatchStore(const HVDatabaseManager& store, const Members& members);

    // The group's row, then those of its members.
    void storeGroup(HVModelMessageGroup& group);
    // A member without a login name is no member of a group: it could never be found again.
    void storeMembers(const Members& members);

private:
    MessageGroupBatchStore(const HVDatabaseManager& store, const std::vector<int64_t>& groupIds,
                           const std::vector<int64_t>& memberGroupIds);

    HVMessageGroupDatabase groups_;
    HVMsgGroupMemberDatabase members_;
    std::unordered_set<int64_t> storedGroups_;
    HVMsgGroupMemberDatabase::StoredLoginNames storedMembers_;
};

}  // namespace quenta

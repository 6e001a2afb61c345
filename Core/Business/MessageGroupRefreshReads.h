#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

// What refreshing the cached records of many groups reads from the store, one statement per kind
// for all the groups instead of one per group: which of them are stored, their unread counts and
// the signed-in user's member row in each.
class MessageGroupRefreshReads {
public:
    using Member = std::shared_ptr<HVModelMessageGroupMember>;

    // Reads for the groups with an id, in one read transaction of the store when the caller
    // holds one.
    MessageGroupRefreshReads(const HVDatabaseManager& store,
                             const std::vector<std::shared_ptr<HVModelMessageGroup>>& groups);

    // The signed-in user's login name; empty when nobody is signed in.
    const std::string& loginName() const { return loginName_; }
    bool isStored(int64_t groupId) const { return stored_.contains(groupId); }
    int64_t unreadCount(int64_t groupId) const;
    // The signed-in user's member row in the group, none when there is none.
    Member self(int64_t groupId) const;

private:
    std::string loginName_;
    std::unordered_set<int64_t> stored_;
    std::unordered_map<int64_t, int64_t> unread_;
    std::unordered_map<int64_t, Member> self_;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/Model/HVModelMessageGroup.h"

namespace quenta {

// Every conversation group of the signed-in user, by group id and by dialog id, and the list of
// all groups with the newest message first (HVModelMessageGroup::compareByNewestMsg). Every
// operation holds the cache's lock. A change drops the list; the next read sorts it again once.
// The list handed out is a snapshot that never changes, so readers on other threads enumerate it
// while writers go on. The cache keeps the records it is given: a writer hands it a record it no
// longer changes.
//
// Writers change a record by caching a changed copy. Each holds the writers' lock (lockForWriting)
// from reading what it changes (the cached record or the store) until its copy is cached, so that
// no writer caches an older copy over another's change and a removed group is not put back.
class HVMessageGroupCache {
public:
    using Group = std::shared_ptr<HVModelMessageGroup>;
    using GroupList = std::shared_ptr<const std::vector<Group>>;

    HVMessageGroupCache();

    Group getByGroupID(const Number& groupId) const;
    Group getByGroupDialogID(const Text& dialogId) const;
    // Stores the group under its id and, when it has one, its dialog id; a group without id is
    // ignored.
    void updateMsgGroup(const Group& group);
    void addMsgGroup(const Group& group) { updateMsgGroup(group); }
    // Removes the group of that id (nothing for an id not cached).
    void removeMsgGroup(const Number& groupId);
    // All groups, newest message first.
    GroupList getAllMsgGroups();
    void clearAll();

    // The writers' lock (not re-entrant); readers never take it.
    [[nodiscard]] std::unique_lock<std::mutex> lockForWriting() { return std::unique_lock(writeMutex_); }

private:
    std::mutex writeMutex_;
    mutable std::mutex mutex_;
    std::unordered_map<int64_t, Group> dictGroupID_;
    std::unordered_map<std::string, Group> dictGroupDialogID_;
    GroupList sortedMsgGroupArray_;  // none: sorted again on the next read
};

// The member cache of the group manager: it keeps nothing.
class HVMessageGroupMemberCache {
public:
    void onMembersAdd(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>&) {}
    void clearAll() {}
};

}  // namespace quenta

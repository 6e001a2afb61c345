#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Core/DB/DAO-NEW/HVRecordDatabase.h"
#include "Core/Model/HVModelMessageGroup.h"

namespace quenta {

// The user's conversation groups, table `message_group` of the main file, one row per group id
// (`conver_group_id`). Failed writes throw NamedException("HVMessagGroupDatabase exception").
class HVMessageGroupDatabase : public HVRecordDatabase {
public:
    using Groups = std::vector<std::shared_ptr<HVModelMessageGroup>>;

    using HVRecordDatabase::HVRecordDatabase;

    static std::shared_ptr<HVModelMessageGroup> getMsgGroupWithResultSet(const SQLiteResultSet& row);

    // Every stored group, in stored order.
    Groups loadRawMessageGroupList() const;
    std::shared_ptr<HVModelMessageGroup> findMsgGroupWithMsgGroupID(const Number& groupId) const;
    // Whether a group of that id is stored (without reading its row).
    bool containsMsgGroup(const Number& groupId) const;
    std::shared_ptr<HVModelMessageGroup> findMsgGroupWithConverDialogID(const Text& dialogId) const;

    // The ids among these that have a stored group, read in one statement (on the write
    // connection inside a write, so that a write can tell which of its groups are stored).
    std::unordered_set<int64_t> storedGroupIDs(const std::vector<int64_t>& groupIds) const;

    // Stores the group, replacing the row of its id when there is one. Its `updateTime` becomes
    // its creation time when that is positive, else now.
    void addMessageGroup(HVModelMessageGroup& group) const;
    // addMessageGroup for a group whose row the caller's write knows to be stored or not.
    void addMessageGroup(HVModelMessageGroup& group, bool stored) const;
    // Rewrites the row of the group's id (nothing when there is none); `updateTime` as it is.
    void updateMsgGroup(HVModelMessageGroup& group) const;
    // Removes the group with its messages and all its member rows, as one unit: when a step fails
    // nothing is removed.
    void deleteMessageGroupWithID(const Number& groupId) const;

private:
    // Whether the group's row is stored, read in the write that stores it; none when that failed.
    using IsStored = std::function<std::optional<bool>(SQLiteDatabase& db)>;
    void writeGroup(HVModelMessageGroup& group, const IsStored& isStored) const;
};

}  // namespace quenta

#pragma once

#include <memory>
#include <string>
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

    // Stores the group, replacing the row of its id when there is one. Its `updateTime` becomes
    // its creation time when that is positive, else now.
    void addMessageGroup(HVModelMessageGroup& group) const;
    // Rewrites the row of the group's id (nothing when there is none); `updateTime` as it is.
    void updateMsgGroup(HVModelMessageGroup& group) const;
    // Removes the group with its messages and all its member rows, as one unit: when a step fails
    // nothing is removed.
    void deleteMessageGroupWithID(const Number& groupId) const;
};

}  // namespace quenta

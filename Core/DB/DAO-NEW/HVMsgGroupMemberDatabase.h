#pragma once

#include <memory>
#include <vector>

#include "Core/DB/DAO-NEW/HVRecordDatabase.h"
#include "Core/Model/HVModelMessageGroupMember.h"

namespace quenta {

// The members of the conversation groups, table `message_group_member` of the main file: one row
// per group id and login name. A member is not deleted when it leaves: its `status` becomes 1.
// Any other status, NULL included, is a present member. Failed writes throw
// NamedException("HVMsgGroupMemberDatabase exception").
class HVMsgGroupMemberDatabase : public HVRecordDatabase {
public:
    using Members = std::vector<std::shared_ptr<HVModelMessageGroupMember>>;

    using HVRecordDatabase::HVRecordDatabase;

    static std::shared_ptr<HVModelMessageGroupMember> getMsgGroupMemberWithResultSet(const SQLiteResultSet& row);

    // Present members of the group; 0 for an absent group id.
    int64_t getMemberCount(const Number& groupId) const;
    // Every member row of the group, removed ones included, in stored order.
    Members getMembersByGroupIDIncludeDelete(const Number& groupId) const;
    // The present members, in stored order; empty for an absent group id.
    Members getMembersByGroupID(const Number& groupId) const;
    // Whether a row with the member's group id and login name exists. Like getMemberByMobile it
    // reads on the write queue, so it sees a write in progress once that has finished.
    bool memberIsExist(const HVModelMessageGroupMember& member) const;
    // The member of the group with that login name; without a group id the first of any group;
    // none for an absent login name.
    std::shared_ptr<HVModelMessageGroupMember> getMemberByMobile(const Text& loginName, const Number& groupId) const;

    // Stores the member, replacing every field of its row (its status included) when there is
    // one; nothing without a group id.
    void addMember(const HVModelMessageGroupMember& member) const;
    // Rewrites the row of the member's group id and login name; nothing without a group id.
    void updateMember(const HVModelMessageGroupMember& member) const;
    // Marks the member removed (status 1); nothing for an absent group id or an absent or empty
    // login name.
    void removeMemberByMobile(const Number& groupId, const Text& loginName) const;
    // Deletes every member row of the group; nothing for an absent group id.
    void removeMemberByGroupID(const Number& groupId) const;
};

}  // namespace quenta

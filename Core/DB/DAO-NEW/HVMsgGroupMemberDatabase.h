#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    // getMemberByMobile in each of these groups, by group id, in one statement; a group without
    // that member is left out.
    std::unordered_map<int64_t, std::shared_ptr<HVModelMessageGroupMember>> getMembersByMobile(
            const std::string& loginName, const std::vector<int64_t>& groupIds) const;

    // The login names of the stored member rows of these groups (removed ones included), by group
    // id, read in one statement (on the write connection inside a write, so that a write can tell
    // which of its members are stored).
    using StoredLoginNames = std::unordered_map<int64_t, std::unordered_set<std::string>>;
    StoredLoginNames storedLoginNames(const std::vector<int64_t>& groupIds) const;

    // Stores the member, replacing every field of its row (its status included) when there is
    // one; nothing without a group id.
    void addMember(const HVModelMessageGroupMember& member) const;
    // addMember for members whose rows the caller's write knows not to be stored yet (each with a
    // group id): their rows inserted in order, many in one statement.
    void insertMembers(const std::vector<const HVModelMessageGroupMember*>& members) const;
    // Rewrites the row of the member's group id and login name; nothing without a group id.
    void updateMember(const HVModelMessageGroupMember& member) const;
    // Marks the member removed (status 1); nothing for an absent group id or an absent or empty
    // login name.
    void removeMemberByMobile(const Number& groupId, const Text& loginName) const;
    // Deletes every member row of the group; nothing for an absent group id.
    void removeMemberByGroupID(const Number& groupId) const;
};

}  // namespace quenta

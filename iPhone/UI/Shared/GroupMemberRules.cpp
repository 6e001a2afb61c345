/*
 * Decides, from a group's settings and its members' fields alone, what the member list shows and
 * which changes are allowed. The functions keep no state and leave the groups, members and
 * contacts they are given unchanged. Absent fields fall back to fixed defaults, which here mean
 * present, unregistered and unrestricted. People are told apart by login name.
 */
#include "iPhone/UI/Shared/GroupMemberRules.h"

#include <set>

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta::GroupMemberRules {

namespace {
constexpr int64_t kRemoved = 1;
constexpr int64_t kRegistered = 1;
constexpr int64_t kManagersOnly = 1;
constexpr int64_t kNoLimit = -1;
}  // namespace

// From A, creator, B, self the result is self, creator, A, B, because a match goes to the very
// front. The rest keep their sorted order, and null entries are dropped.
std::vector<Member> displayOrder(const std::vector<Member>& sorted, const std::string& self, const std::string& creator) {
    std::vector<Member> top;
    std::vector<Member> others;
    others.reserve(sorted.size());
    for (const auto& member : sorted) {
        if (!member || member->status().value_or(0) == kRemoved) continue;
        const std::string loginName = member->loginName().value_or("");
        // An empty login name never matches, so members without one do not rise to the top when
        // the creator is unknown.
        const bool first = !loginName.empty() && ((!self.empty() && loginName == self) || loginName == creator);
        if (first)
            top.insert(top.begin(), member);
        else
            others.push_back(member);
    }
    top.insert(top.end(), others.begin(), others.end());
    return top;
}

// Entries must not be null, which holds for displayOrder's result. Three members, two of them
// registered, and a capacity of 50 give "群成员 3 人(上限50人)  已注册 2 人".
std::string headerText(const std::vector<Member>& shown, int64_t capacity) {
    size_t registered = 0;
    for (const auto& member : shown) {
        registered += member->status().value_or(0) == 0 && member->regType().value_or(0) == kRegistered;
    }
    const std::string limit = capacity == kNoLimit ? "不限" : std::to_string(capacity);
    return "群成员 " + std::to_string(shown.size()) + " 人(上限" + limit + "人)  已注册 " + std::to_string(registered) +
           " 人";
}

bool numbersVisible(const HVModelMessageGroup& group) { return group.privacyFlag.value_or(0) == 0 || group.selfIsManager; }

bool mayChangeMembers(const HVModelMessageGroup& group) {
    return group.maintainType.value_or(0) != kManagersOnly || group.selfIsManager;
}

bool isRemovable(const HVModelMessageGroup& group, const HVModelMessageGroupMember& member, const std::string& self) {
    const std::string loginName = member.loginName().value_or("");
    // The role is searched, not compared, so a role text that merely contains the manager role
    // also protects the member.
    return mayChangeMembers(group) && loginName != self && loginName != group.converGroupCreatorLoginName.value_or("") &&
           member.roleCode().value_or("").find(kManagerRole) == std::string::npos;
}

std::vector<Member> membersToAdd(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& chosen,
                                 const std::vector<Member>& current, const std::string& self) {
    std::set<std::string> taken{self};
    for (const auto& member : current) {
        // Removed members are not counted as taken, so they can be added again.
        if (member && member->status().value_or(0) != kRemoved) taken.insert(member->loginName().value_or(""));
    }
    std::vector<Member> added;
    for (const auto& contact : chosen) {
        const auto member = contact ? contact->groupMember() : nullptr;
        const std::string loginName = member ? member->loginName().value_or("") : "";
        // The insert both tests and records the name. With 200 present and 300 removed, choosing
        // 200, 300 and 300 yields a single copy of 300.
        if (loginName.empty() || !taken.insert(loginName).second) continue;
        // The fields are cleared on a copy, so the contact's own member keeps them.
        auto copy = std::make_shared<HVModelMessageGroupMember>(*member);
        copy->setGroupID(std::nullopt);
        copy->setSequence(std::nullopt);
        copy->setRoleCode(std::nullopt);
        added.push_back(std::move(copy));
    }
    return added;
}

}  // namespace quenta::GroupMemberRules

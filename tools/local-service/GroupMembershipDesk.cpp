/*
 * Decides whether a signed-in account may remove members from a group or dismiss it, and passes
 * permitted changes to the group desk. Both requests go through the same check of group and
 * membership, then their own permission rule, and only then change anything, so a refused request
 * leaves the group untouched. The registered handler captures this desk, so the desk must live as
 * long as the service can call it.
 */
#include "tools/local-service/GroupMembershipDesk.h"

#include <algorithm>

#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kRemoveMembers = 9104;
constexpr uint32_t kDismissGroup = 9106;
constexpr int64_t kManagersOnly = 1;

// The role is searched for within "roleCode", so a code with further text around it counts too; a
// login name not listed is no manager.
bool isManager(const nlohmann::json& group, const std::string& loginName) {
    for (const auto& member : group.value("members", nlohmann::json::array())) {
        if (member.value("loginName", "") == loginName)
            return member.value("roleCode", "").find(GroupDesk::kManagerRole) != std::string::npos;
    }
    return false;
}
}  // namespace

GroupMembershipDesk::GroupMembershipDesk(LocalService& service, SessionDesk& sessions, GroupDesk& groups)
    : groups_(groups) {
    DeskReply::onSignedIn(service, sessions, {kRemoveMembers, kDismissGroup},
                          [this](uint32_t command, const nlohmann::json& body, const std::string& account) {
                              return command == kDismissGroup ? dismiss(body, account) : remove(body, account);
                          });
}

// An empty result means the request may go on. A dismissed group has no member names, hence the
// second test.
std::vector<ServiceReply> GroupMembershipDesk::refusalFor(int64_t groupId, const std::string& account) const {
    if (groups_.groupBody(groupId).is_null() || groups_.memberLoginNames(groupId).empty())
        return DeskReply::refusal(GroupDesk::kStateNoGroup, GroupDesk::kNoGroupText);
    if (!groups_.isMember(groupId, account)) return DeskReply::refusal(GroupDesk::kStateNotMember, GroupDesk::kNotMemberText);
    return {};
}

std::vector<ServiceReply> GroupMembershipDesk::remove(const nlohmann::json& body, const std::string& account) {
    // A missing id becomes 0, which lies below the first group id and so is refused as an unknown
    // group.
    const int64_t groupId = DeskReply::integer(body, "qunId").value_or(0);
    if (auto refusal = refusalFor(groupId, account); !refusal.empty()) return refusal;
    const nlohmann::json group = groups_.groupBody(groupId);
    const std::string creator = group.value("creatorLoginName", "");
    const bool managesAll = account == creator || isManager(group, account);
    // Without a "maintainType" the value is 0, and any member may remove others.
    if (!managesAll && group.value("maintainType", int64_t{0}) == kManagersOnly)
        return DeskReply::refusal(kStateNotAllowed, kNotAllowedText);
    const auto mobiles = body.value("mobiles", std::vector<std::string>());
    // One protected name refuses the whole request: asked to remove a plain member and the
    // creator, it removes neither.
    const bool protectedOne = std::any_of(mobiles.begin(), mobiles.end(), [&](const std::string& mobile) {
        return mobile == creator || isManager(group, mobile);
    });
    if (mobiles.empty() || protectedOne) return DeskReply::refusal(kStateNotAllowed, kNotAllowedText);
    groups_.removeMembers(groupId, mobiles, false);
    return DeskReply::success({{"qunId", groupId}});
}

std::vector<ServiceReply> GroupMembershipDesk::dismiss(const nlohmann::json& body, const std::string& account) {
    const int64_t groupId = DeskReply::integer(body, "qunId").value_or(0);
    if (auto refusal = refusalFor(groupId, account); !refusal.empty()) return refusal;
    if (groups_.groupBody(groupId).value("creatorLoginName", "") != account)
        return DeskReply::refusal(kStateNotAllowed, kNotAllowedText);
    groups_.dismissGroup(groupId);
    return DeskReply::success({{"qunId", groupId}});
}

}  // namespace quenta::service

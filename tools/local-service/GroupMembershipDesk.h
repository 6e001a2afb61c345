#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// Who may end another's membership of a group: the removal of members (9104) by the creator or a
// manager (by any member while the group lets every member manage it), never of the creator or a
// manager, and the dismissal of a group (9106) by its creator. The changes go through the group
// desk, which pushes them to the members. Handlers run on the service's run loop.
class GroupMembershipDesk {
public:
    static constexpr int64_t kStateNotAllowed = 7;
    static constexpr const char* kNotAllowedText = "没有权限";

    GroupMembershipDesk(LocalService& service, SessionDesk& sessions, GroupDesk& groups);

private:
    std::vector<ServiceReply> remove(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> dismiss(const nlohmann::json& body, const std::string& account);
    // The live group the body names, when `account` is one of its members; else the refusal.
    std::vector<ServiceReply> refusalFor(int64_t groupId, const std::string& account) const;

    GroupDesk& groups_;
};

}  // namespace quenta::service

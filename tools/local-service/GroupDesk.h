#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The conversation groups of the service's accounts: a group belongs to every account that is
// one of its present members. It answers the group synchronisation (4106) of a signed-in session
// with the changes since the request's "lastSynchTime" (every group of the account when it is 0),
// and each change made here is pushed to the open connections as the group notice of its kind
// (9201-9208). Group ids begin above 2^53, where a double would lose them. Handlers run on the
// service's run loop; the changing operations may be called from any thread.
class GroupDesk {
public:
    static constexpr int64_t kFirstGroupId = (int64_t{1} << 53) + 1;
    static constexpr int64_t kStateNoSession = 3;
    static constexpr const char* kNoSessionText = "会话无效";

    GroupDesk(LocalService& service, SessionDesk& sessions);

    // A group made by `creator` (added as its first member) with the members (bodies with at least
    // "loginName"); answers its id. Pushes 9201.
    int64_t createGroup(const std::string& creator, const std::string& name, std::vector<nlohmann::json> members);
    // Pushes 9205 with the whole group.
    void renameGroup(int64_t id, const std::string& name);
    // Pushes 9202.
    void addMembers(int64_t id, std::vector<nlohmann::json> members);
    // The members leave (9203) or the creator removes them (9204); they keep a row with status 1.
    void removeMembers(int64_t id, const std::vector<std::string>& loginNames, bool leftThemselves);
    // Pushes 9206; the group is gone for every member.
    void dismissGroup(int64_t id);
    // Replaces the fields given for members found by "loginName": 9207 for one, 9208 for several.
    void updateMembers(int64_t id, const std::vector<nlohmann::json>& members);

    // The group's body as the service sends it under "qun".
    nlohmann::json groupBody(int64_t id) const;
    // The login names of the group's present members; none for an unknown or dismissed group.
    std::vector<std::string> memberLoginNames(int64_t id) const;

private:
    struct Group {
        std::string name;
        std::string creator;
        int64_t createTime = 0;
        std::vector<nlohmann::json> members;  // removed ones with "status" 1
        uint64_t changed = 0;                  // the version of its last change
        bool dismissed = false;
    };

    std::vector<ServiceReply> sync(const ReceivedFrame& request);
    // Under the lock: marks the group changed and answers its body.
    nlohmann::json touch(int64_t id);
    static bool isPresent(const nlohmann::json& member);
    nlohmann::json bodyOf(int64_t id, const Group& group) const;

    LocalService& service_;
    SessionDesk& sessions_;
    mutable std::mutex mutex_;
    std::map<int64_t, Group> groups_;
    int64_t nextId_ = kFirstGroupId;
    uint64_t version_ = 1;
};

}  // namespace quenta::service

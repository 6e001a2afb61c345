#pragma once

#include <cstdint>
#include <functional>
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
// (9201-9208). It also answers the changes a signed-in member asks for: create (9101), add members
// (9102), leave (9103), update the settings (9105), change a member (9108) and name the managers
// (9110), and the member queries (9111, 9112). Group ids begin above 2^53, where a double would
// lose them. Handlers run on the service's run loop; the changing operations may be called from
// any thread.
class GroupDesk {
public:
    static constexpr int64_t kFirstGroupId = (int64_t{1} << 53) + 1;
    static constexpr int64_t kStateNoSession = 3;
    static constexpr const char* kNoSessionText = "会话无效";
    static constexpr int64_t kStateNoGroup = 4;
    static constexpr const char* kNoGroupText = "群不存在";
    static constexpr int64_t kStateNotMember = 5;
    static constexpr const char* kNotMemberText = "不是群成员";
    // A group created with more members than it may hold: the client offers larger groups.
    static constexpr int64_t kStateOverCapacity = 901;
    static constexpr const char* kOverCapacityText = "群成员超过上限";
    // Members of a group without a paid capacity, its creator included.
    static constexpr size_t kFreeCapacity = 20;
    static constexpr const char* kManagerRole = "QUN-MANAGER";

    GroupDesk(LocalService& service, SessionDesk& sessions);

    // What the service knows of an account (from its directory): its name and head photo, each
    // empty when it knows none. A member is named so when the service knows a name; else it keeps
    // the name it was given, or none (""), so that the client names it itself. A known head photo
    // is the member's "photoResId"; else it keeps the one it was given.
    struct KnownAccount {
        std::string name;
        std::string photoResId;
    };
    using AccountDirectory = std::function<KnownAccount(const std::string& loginName)>;
    void setAccountDirectory(AccountDirectory directory) { accountDirectory_ = std::move(directory); }

    // A group made by `creator` (added as its first member) with the members (bodies with at least
    // "loginName") and further keys of its body (such as "mode"); answers its id. Pushes 9201.
    int64_t createGroup(const std::string& creator, const std::string& name, std::vector<nlohmann::json> members,
                        nlohmann::json settings = nlohmann::json::object());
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
    // The account's new head photo on its entry ("photoResId") in every live group it is a
    // present member of: 9207 for each group.
    void setMemberPhoto(const std::string& loginName, const std::string& resourceId);

    // The group's body as the service sends it under "qun".
    nlohmann::json groupBody(int64_t id) const;
    // The login names of the group's present members; none for an unknown or dismissed group.
    std::vector<std::string> memberLoginNames(int64_t id) const;
    // Whether `loginName` is a present member of the live group.
    bool isMember(int64_t id, const std::string& loginName) const;
    // Members of the group who do not use the client (answered by 9111).
    void setNoClientMembers(int64_t id, std::vector<nlohmann::json> members);

private:
    struct Group {
        std::string name;
        std::string creator;
        int64_t createTime = 0;
        std::vector<nlohmann::json> members;  // removed ones with "status" 1
        uint64_t changed = 0;                  // the version of its last change
        bool dismissed = false;
        nlohmann::json settings = nlohmann::json::object();  // further keys of the group's body
        std::vector<nlohmann::json> noClientMembers;
    };

    std::vector<ServiceReply> sync(const ReceivedFrame& request);
    // The requests of a signed-in member: the group's id when the body names a live group the
    // session's user belongs to, else the refusal to answer.
    struct Asker {
        std::string mobile;
        int64_t groupId = 0;
        std::vector<ServiceReply> refusal;
    };
    Asker memberAsking(const ReceivedFrame& request) const;
    std::vector<ServiceReply> create(const ReceivedFrame& request);
    std::vector<ServiceReply> add(const ReceivedFrame& request);
    std::vector<ServiceReply> leave(const ReceivedFrame& request);
    std::vector<ServiceReply> update(const ReceivedFrame& request);
    std::vector<ServiceReply> modifyMember(const ReceivedFrame& request);
    std::vector<ServiceReply> setManagers(const ReceivedFrame& request);
    std::vector<ServiceReply> queryMembers(const ReceivedFrame& request);
    std::vector<ServiceReply> queryNoClientMembers(const ReceivedFrame& request);
    // Under the lock: marks the group changed and answers its body.
    nlohmann::json touch(int64_t id);
    static bool isPresent(const nlohmann::json& member);
    // The member with the name and head photo the service knows it by (see setAccountDirectory).
    nlohmann::json known(nlohmann::json member) const;
    nlohmann::json bodyOf(int64_t id, const Group& group) const;

    LocalService& service_;
    SessionDesk& sessions_;
    mutable std::mutex mutex_;
    std::map<int64_t, Group> groups_;
    int64_t nextId_ = kFirstGroupId;
    uint64_t version_ = 1;
    AccountDirectory accountDirectory_;  // set before the service starts
};

}  // namespace quenta::service

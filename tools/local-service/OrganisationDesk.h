#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The organisation directory of the service: organisations with their branch trees and members,
// generated from a seed (Chinese names, mobiles, role codes), each organisation with a version of
// its record, of its tree and of its members. It answers the directory download of a signed-in
// session: the modification status (14102) of the organisations the account is a member of since
// the request's "lastQueryTime" (a version number, as "serverTime" answers it), their records
// (14103), and their tree nodes (14104) and members (14105) in pages of the requested count by
// ascending id above the request's cursor. From its state it answers branch creation (14108), edit
// (14109) and deletion (14110: with the branches below; their members move to the root branch),
// member creation or edit (14111), batch creation (14121) and deletion (14112), the organisation
// edit (14124), and the administration: registration of a new organisation (14101), the
// organisation accounts by login name (14106), the account's sign-in (14114), password
// (14122) and permissions (14120), the settings items (14115, 14116) and the dismissal (14123). An
// organisation account's password travels as AES of its digest under the session key. Permissions
// are held by the account that registered the organisation and by sessions signed in with the
// organisation account; every changing command is refused with state 13 without one. Handlers run on
// the service's run loop; the changing operations may be called from any thread.
class OrganisationDesk {
public:
    static constexpr int64_t kStateNoSession = 3;
    static constexpr int64_t kStateUnknown = 4;
    static constexpr const char* kNoSessionText = "会话无效";
    static constexpr const char* kUnknownText = "记录不存在";
    static constexpr int64_t kFirstOrganisationId = 7001;
    static constexpr int64_t kStateBadPassword = 5;
    static constexpr const char* kBadPasswordText = "组织帐号或密码错误";
    static constexpr int64_t kStateNeedsAdministrator = 13;
    static constexpr const char* kNeedsAdministratorText = "需要组织管理员验证";
    // The organisation accounts' password of a generated directory unless its size says another.
    static constexpr const char* kGeneratedAdminPassword = "org-admin";

    struct Size {
        int organisations = 3;
        int branches = 5000;  // over all organisations, roots included
        int members = 100000;
        uint32_t seed = 21;
        std::string accountPassword = kGeneratedAdminPassword;
    };

    // The login name of an organisation's account.
    static std::string accountLoginName(int64_t orgId);

    OrganisationDesk(LocalService& service, SessionDesk& sessions);

    // Replaces the directory by a generated one in which `account` is a member named `accountName`
    // of every organisation (in a branch two levels below the root).
    void generate(const std::string& account, const std::string& accountName, const Size& size);

    // `mobile` joins, as a member named `name` with that position, the branch that holds the
    // account's own entry in each organisation the account belongs to (those trees and members
    // move to a new version).
    void addToHomeBranch(const std::string& account, const std::string& mobile, const std::string& name,
                         const std::string& position);
    // A later change set of one organisation: the first `renamed` members get new names (their
    // members' version moves on) and a new branch appears under the root (the tree's version moves).
    void changeOrganisation(int64_t orgId, int renamed);
    // The account leaves the organisation: its member record and entries are removed.
    void removeAccountFrom(const std::string& account, int64_t orgId);

    // Gives every member the head image "photo-<member id>" (sent as its "photoResId") and returns
    // those ids; the images themselves are the resource desk's.
    std::vector<std::string> giveEveryMemberAPhoto();
    // The account's new head photo on each of its member records; the members of those
    // organisations move to a new version, so that the next directory download carries it.
    void setMemberPhoto(const std::string& mobile, const std::string& resourceId);

    size_t branchCount() const;
    size_t memberCount() const;
    size_t nodeCount() const;
    std::vector<int64_t> organisationIds() const;
    // A member's body as the service sends it.
    nlohmann::json memberBody(int64_t memberId) const;
    // The name of the mobile's first member record; empty when the directory does not hold it.
    std::string memberNameOf(const std::string& mobile) const;
    // The head photo of the mobile's first member record; empty when it has none.
    std::string memberPhotoOf(const std::string& mobile) const;

private:
    struct Organisation {
        std::string name;
        uint64_t entityVersion = 0;
        uint64_t treeVersion = 0;
        uint64_t memberVersion = 0;
        std::string contact = "管理员";
        std::string contactWay{};
        std::string email{};
        std::string homepage{};
        std::string registeredBy{};  // the account that registered it; empty for a generated one
        Bytes adminDigest{};         // of the organisation account's password
        std::map<std::string, std::string> dataItems{{"visibleFlag", "1"}, {"orgMgrSwitch", "0"}};
    };
    struct Node {
        int64_t org = 0;
        int64_t parent = 0;
        int32_t type = 0;  // 0 branch, 1 member entry
        int64_t member = 0;
        int32_t seq = 0;
        std::string name;
    };
    struct Member {
        int64_t org = 0;
        std::string name;
        std::string mobile;
        std::string position;
        std::string roleCode;
        int32_t seq = 0;
        std::string photoResId{};
    };

    std::vector<ServiceReply> status(const ReceivedFrame& request);
    std::vector<ServiceReply> entities(const ReceivedFrame& request);
    std::vector<ServiceReply> nodes(const ReceivedFrame& request);
    std::vector<ServiceReply> members(const ReceivedFrame& request);
    std::vector<ServiceReply> createBranch(const ReceivedFrame& request);
    std::vector<ServiceReply> deleteBranches(const ReceivedFrame& request);
    std::vector<ServiceReply> saveMember(const ReceivedFrame& request);
    std::vector<ServiceReply> deleteMembers(const ReceivedFrame& request);
    std::vector<ServiceReply> modifyOrganisation(const ReceivedFrame& request);
    // The administration (OrganisationAdministration.cpp).
    std::vector<ServiceReply> applyOrganisation(const ReceivedFrame& request);
    std::vector<ServiceReply> administrators(const ReceivedFrame& request);
    std::vector<ServiceReply> modifyBranch(const ReceivedFrame& request);
    std::vector<ServiceReply> authenticate(const ReceivedFrame& request);
    std::vector<ServiceReply> queryData(const ReceivedFrame& request);
    std::vector<ServiceReply> modifyData(const ReceivedFrame& request);
    std::vector<ServiceReply> verifyPermission(const ReceivedFrame& request);
    std::vector<ServiceReply> batchCreateMembers(const ReceivedFrame& request);
    std::vector<ServiceReply> modifyPassword(const ReceivedFrame& request);
    std::vector<ServiceReply> dismiss(const ReceivedFrame& request);
    void registerAdministration();
    // Under the lock: whether the signed-in account in that session may administer the organisation.
    bool mayAdminister(const std::string& account, const std::string& sessionId, int64_t orgId) const;
    bool mayAdminister(const ReceivedFrame& request, int64_t orgId) const;
    // Under the lock: the member entries of the going branches move to their organisation's root
    // branch, one entry a member there; with the root going too they go.
    void moveEntriesToTheRoots(const std::set<int64_t>& goingBranches);
    // Under the lock: a new member with an entry below each of the parents; the entries' bodies.
    nlohmann::json placeMember(int64_t id, const Member& member, const std::vector<int64_t>& parents);

    // The signed-in account of the request's session, empty when there is none (under the lock).
    std::string accountOf(const ReceivedFrame& request) const;
    bool isMemberOf(const std::string& account, int64_t orgId) const;
    nlohmann::json organisationBody(int64_t id, const Organisation& org) const;
    nlohmann::json nodeBody(int64_t id, const Node& node) const;
    nlohmann::json memberBodyOf(int64_t id, const Member& member) const;
    // The organisation ids of the request that the account is a member of.
    std::vector<int64_t> requestedOrganisations(const nlohmann::json& body, const std::string& account) const;

    LocalService& service_;
    SessionDesk& sessions_;
    mutable std::mutex mutex_;
    std::map<int64_t, Organisation> organisations_;
    std::map<int64_t, Node> nodes_;
    std::map<int64_t, Member> members_;
    std::string generatedAccount_;  // the account a generated directory was made for
    std::set<std::pair<std::string, int64_t>> administeringSessions_;  // session id, organisation
    int64_t nextNodeId_ = 1;
    int64_t nextMemberId_ = 1;
    uint64_t version_ = 1;
};

}  // namespace quenta::service

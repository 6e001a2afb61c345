#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DB/DAO-NEW/HVOrganizationMemberCounts.h"
#include "Core/DB/DAO-NEW/HVRecordDatabase.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"

namespace quenta {

// The reads of the organisation directory in "HalvoOrg.db" (organisations, administrators, tree
// rows, members, the user's home branch, pages of a node's children, the member search) and the
// user's kept members, its only writes. Every value is bound. Nothing here throws: a failed read
// yields none, an empty list or 0, a failed keep answers false.
//
// A node id of none, 0 or below stands for the top level (branches with parent 0). The search key
// finds members whose mobile (a key that begins with a decimal integer) or name (any other key)
// contains it literally, ASCII letters in any case; "%", "_" and quotes are plain characters. Names
// are found through their grams (HVOrganizationNameGrams), mobiles by a walk in name order.
class HVOrganizationDatabase : public HVRecordDatabase {
public:
    static constexpr int32_t kBranch = 0;
    static constexpr int32_t kMemberEntry = 1;
    using LoginMobileSource = std::function<std::string()>;
    using Structs = std::vector<std::shared_ptr<HVModelOrganizationStruct>>;
    using Members = std::vector<std::shared_ptr<HVModelOrganizationMember>>;

    // The statements that browse and count a node's children and a branch's members; each reads
    // through an index, never a whole table.
    static constexpr std::string_view kChildrenPage =
            "SELECT ALL * FROM organizationTree WHERE parent_id = ? and type = ? ORDER BY code ASC, id ASC limit ? offset ?";
    // The page after a child, in the same order (ties in code by row id), without counting the
    // children before it.
    static constexpr std::string_view kChildrenPageAfter =
            "SELECT ALL * FROM organizationTree WHERE parent_id = ? and type = ? AND (code, id) > (SELECT code, id FROM "
            "organizationTree WHERE struct_id = ?) ORDER BY code ASC, id ASC limit ?";
    // The members whose ids the JSON array (?) lists, each through the member id's index.
    static constexpr std::string_view kMembersOfIds =
            "SELECT ALL * FROM organizationMember WHERE member_id IN (SELECT value FROM json_each(?))";
    static constexpr std::string_view kChildrenCount = "select count(*) from organizationTree where parent_id = ? and type = ?";
    static constexpr std::string_view kSubtreeMemberCount =
            "SELECT count(*) FROM organizationTree where type = 1 AND code >= ? AND code < ?";

    // The entries of the member(s) with a mobile (?1), nearest the root first: the member itself, and
    // the parent branches of the signed-in user's entries, in all organisations or in one (?2). Each
    // finds the members by the mobile index and their entries by the member index, never by reading
    // all rows of an organisation (the "+" keeps the planner off the organisation index).
    static constexpr std::string_view kEntriesOfMobile =
            "select member_id from organizationTree where member_id in (select member_id from organizationMember where "
            "mobile = ?1) order by level asc";
    static constexpr std::string_view kParentsOfMobile =
            "select parent_id from organizationTree where member_id in (select member_id from organizationMember where "
            "mobile = ?1) order by level asc";
    static constexpr std::string_view kParentsOfMobileInOrganization =
            "select parent_id from organizationTree where +org_id = ?2 and member_id in (select member_id from "
            "organizationMember where mobile = ?1) order by level asc";

    // A page of a mobile search after a hit (the member id in ?5), in the search's order: name,
    // then mobile, then row id, the order of the name index, so that the page starts at the hit in
    // that index. Defined only for a hit with a name and a mobile.
    static constexpr std::string_view kMobileSearchPageAfter =
            "SELECT * FROM organizationMember WHERE (?1 IS NULL OR org_id = ?1) AND mobile LIKE ?2 ESCAPE '\\' AND (?3 "
            "IS NULL OR EXISTS(select null from organizationTree where code >= ?3 and code < ?4 and "
            "organizationMember.member_id = member_id)) AND (name, mobile, id) > (select name, mobile, id from "
            "organizationMember where member_id = ?5) ORDER BY name, mobile, id limit ?6";

    // With memberCounts, the member counts of branches are kept there between reads.
    HVOrganizationDatabase(std::shared_ptr<HVDatabaseQueue> queue, LoginMobileSource loginMobile,
                           std::shared_ptr<HVOrganizationMemberCounts> memberCounts = nullptr)
        : HVRecordDatabase(std::move(queue)), loginMobile_(std::move(loginMobile)), memberCounts_(std::move(memberCounts)) {}

    std::shared_ptr<HVModelOrgAdmin> getOrgAdminByLoginName(const std::string& loginName) const;
    std::shared_ptr<HVModelOrganizaion> getOrganizaionByID(const Number& orgId) const;
    // A member entry carries its member; a branch its `unfold` (when it has a display row) and
    // `memberCount`, the member entries anywhere below it.
    std::shared_ptr<HVModelOrganizationStruct> getOrganizationStructByID(const Number& structId) const;
    // The tree row alone, not completed: what a move to the node needs, without counting its subtree.
    std::shared_ptr<HVModelOrganizationStruct> getOrganizationStructRowByID(const Number& structId) const;
    std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByID(const Number& memberId) const;
    // The member with that mobile whose entry lies nearest the root; none without a tree entry.
    std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByMobile(const std::string& mobile) const;
    // The branch that holds the member's entry.
    std::shared_ptr<HVModelOrganizationStruct> getParentStruct(const Number& memberId) const;
    // That branch's path alone, in one read; none when it has none or there is no such branch.
    Text getParentPath(const Number& memberId) const;
    // The parent branch of the signed-in user's entry nearest the root, over all organisations or
    // within one; not completed.
    std::shared_ptr<HVModelOrganizationStruct> getHomeBranch() const;
    std::shared_ptr<HVModelOrganizationStruct> getHomeBranch(const Number& orgId) const;

    std::vector<std::shared_ptr<HVModelOrganizaion>> getAllOrg() const;
    // Not completed.
    Structs getOrganizationStructListByMemberID(const Number& memberId) const;
    // Up to maxCount children of that type, in code order, from position index; member entries
    // carry their members. Given the id of the child at index - 1, the page goes on after it.
    Structs childsWithType(int32_t type, uint32_t index, const Number& node, uint32_t maxCount,
                           std::optional<int64_t> previousChild = std::nullopt) const;
    std::shared_ptr<HVModelOrganizationStruct> childWithType(int32_t type, uint32_t index, const Number& node) const;
    uint32_t numberOfChildrenWithType(int32_t type, const Number& node) const;
    Members getAllKeepedMembers() const;

    // The members found by the key, in an organisation and below a node when given, ordered by
    // name; a node that does not exist finds nobody.
    uint32_t numberOfMembersForSearchKey(const std::string& key, const Number& orgId, const Number& node) const;
    std::shared_ptr<HVModelOrganizationMember> memberForSearchAtRow(uint32_t row, const std::string& key,
                                                                     const Number& orgId, const Number& node) const;
    // Up to `count` of those members from position `first`; given the member id of the hit at
    // first - 1, a search goes on after that hit instead of counting its way to `first` (a mobile
    // search only after a hit with a name). Equal names come by member id in a name search, by
    // mobile and row id in a mobile search.
    Members membersForSearch(uint32_t first, uint32_t count, const std::string& key, const Number& orgId,
                             const Number& node, std::optional<int64_t> previousHit = std::nullopt) const;
    // Every member of the file (an upper bound of any search's hits).
    uint32_t numberOfMembers() const;

    bool isMemberKeeped(const std::string& mobile) const;
    // Adds a copy of the member to the kept list, or removes every kept row with its mobile;
    // answers whether the change was committed (false for no member or one already kept).
    bool keep(const std::shared_ptr<HVModelOrganizationMember>& member, bool add) const;

    // Whether a search key searches mobiles: it begins, after white space, with an optional sign
    // and a decimal digit.
    static bool searchesMobiles(const std::string& key);
    // The LIKE pattern that finds the key anywhere, with "\" escaping "\", "%" and "_".
    static std::string containsPattern(const std::string& key);

private:
    struct Search;
    Search searchFor(const std::string& key, const Number& orgId, const Number& node) const;
    // The first of the identifiers that the query answers which resolves.
    template <class Resolve, class... Values>
    auto firstResolved(Resolve resolve, std::string_view sql, const Values&... values) const;

    // A tree row with its member (a member entry) or its unfold mark and member count (a branch).
    std::shared_ptr<HVModelOrganizationStruct> structIn(SQLiteDatabase& db, const Number& structId) const;

    LoginMobileSource loginMobile_;
    std::shared_ptr<HVOrganizationMemberCounts> memberCounts_;
};

}  // namespace quenta

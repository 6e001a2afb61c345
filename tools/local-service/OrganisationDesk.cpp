/*
 * Holds organisations, their trees and their members in memory, and answers the requests that read
 * or edit them. A tree is made of nodes in one map: type 0 is a branch, type 1 places a member
 * under a branch, and one member may have several such entries. The edit requests raise a shared
 * version counter and stamp it on the parts they changed. A client sends its last server time to
 * learn which parts moved, then fetches those, in pages for nodes and members. One mutex guards
 * this state; private helpers expect it to be held already.
 */
#include "tools/local-service/OrganisationDesk.h"

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kStatus = 14102;
constexpr uint32_t kEntities = 14103;
constexpr uint32_t kNodes = 14104;
constexpr uint32_t kMembers = 14105;
constexpr uint32_t kCreateBranch = 14108;
constexpr uint32_t kDeleteBranches = 14110;
constexpr uint32_t kSaveMember = 14111;
constexpr uint32_t kDeleteMembers = 14112;
constexpr uint32_t kModifyOrganisation = 14124;
// Both the upper limit and the default for the count of a page of nodes or members.
constexpr int64_t kMaximumPage = 5000;

// The length is written out in this and the next lists and must match the names given: with fewer
// names the remaining pointers would be null, and generate would build a string from one. Changing
// a list also changes what a seed generates.
constexpr std::array<const char*, 24> kSurnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙",
                                                "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋"};
constexpr std::array<const char*, 32> kGivenNames{"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇",
                                                  "艳", "杰", "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂",
                                                  "英", "华", "玉", "兰", "文", "辉", "建", "国", "红", "鹏"};
constexpr std::array<const char*, 6> kPositions{"工程师", "经理", "主管", "专员", "助理", "总监"};
constexpr std::array<const char*, 8> kBranchNames{"研发部", "市场部", "销售部", "财务部", "人事部", "行政部", "客服部", "产品部"};

using DeskReply::answer;

std::vector<ServiceReply> noSession() {
    return answer({{"stateCode", OrganisationDesk::kStateNoSession}, {"stateDesc", OrganisationDesk::kNoSessionText}});
}

std::vector<ServiceReply> needsAdministrator() {
    return answer({{"stateCode", OrganisationDesk::kStateNeedsAdministrator},
                   {"stateDesc", OrganisationDesk::kNeedsAdministratorText}});
}

// Adds the fields of a successful answer. The body must be an object, or be left out for an answer
// with nothing else in it.
nlohmann::json ok(nlohmann::json body = nlohmann::json::object()) {
    body["stateCode"] = 0;
    body["stateDesc"] = "";
    return body;
}

// The fallback also serves for a value of the wrong kind, such as 3.5 or "3".
int64_t integerIn(const nlohmann::json& body, const char* key, int64_t otherwise) {
    const auto found = body.is_object() ? body.find(key) : body.end();
    return found != body.end() && found->is_number_integer() ? found->get<int64_t>() : otherwise;
}
}  // namespace

OrganisationDesk::OrganisationDesk(LocalService& service, SessionDesk& sessions) : service_(service), sessions_(sessions) {
    // The handlers keep this, so the desk must outlive the requests the service passes on.
    service_.on(kStatus, [this](const ReceivedFrame& request) { return status(request); });
    service_.on(kEntities, [this](const ReceivedFrame& request) { return entities(request); });
    service_.on(kNodes, [this](const ReceivedFrame& request) { return nodes(request); });
    service_.on(kMembers, [this](const ReceivedFrame& request) { return members(request); });
    service_.on(kCreateBranch, [this](const ReceivedFrame& request) { return createBranch(request); });
    service_.on(kDeleteBranches, [this](const ReceivedFrame& request) { return deleteBranches(request); });
    service_.on(kSaveMember, [this](const ReceivedFrame& request) { return saveMember(request); });
    service_.on(kDeleteMembers, [this](const ReceivedFrame& request) { return deleteMembers(request); });
    service_.on(kModifyOrganisation, [this](const ReceivedFrame& request) { return modifyOrganisation(request); });
    registerAdministration();
}

// Replaces the contents with made-up ones. The same seed and sizes lead to the same picks in one
// build, as long as the order of the calls to pick stays; an added pick shifts whatever is drawn
// after it.
void OrganisationDesk::generate(const std::string& account, const std::string& accountName, const Size& size) {
    std::mt19937 random(size.seed);
    // The count must not be 0, as a remainder by zero is undefined.
    auto pick = [&random](size_t count) { return static_cast<size_t>(random() % count); };
    std::lock_guard lock(mutex_);
    // The node and member counters run on, so a second call gives new ids to nodes and members,
    // while the organisations start from kFirstOrganisationId again.
    organisations_.clear();
    nodes_.clear();
    members_.clear();
    generatedAccount_ = account;
    // There is at least one organisation, which also keeps the remainders by count below valid.
    const int count = std::max(1, size.organisations);
    std::vector<std::vector<int64_t>> branches(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int64_t orgId = kFirstOrganisationId + i;
        organisations_[orgId] = Organisation{.name = "组织" + std::to_string(i + 1),
                                             .entityVersion = version_,
                                             .treeVersion = version_,
                                             .memberVersion = version_,
                                             .adminDigest = SessionDesk::passwordDigest(size.accountPassword)};
        const int64_t root = nextNodeId_++;
        nodes_[root] = Node{orgId, 0, 0, 0, 0, organisations_[orgId].name};
        // Each list holds one organisation's branches in the order they were made, root first. It
        // is therefore never empty when a parent is picked from it.
        branches[static_cast<size_t>(i)].push_back(root);
    }
    // The roots count towards the number asked for, so b starts after them. With 2 organisations
    // and 10 branches, b runs from 2 to 9 and serves the two in turn. If fewer branches than
    // organisations are asked for, the roots are all there is.
    for (int b = count; b < size.branches; ++b) {
        auto& own = branches[static_cast<size_t>(b % count)];
        const int64_t parent = own[pick(own.size())];
        const int64_t id = nextNodeId_++;
        // A braced list is evaluated from left to right, so seq is drawn before the name.
        nodes_[id] = Node{nodes_[parent].org, parent, 0, 0, static_cast<int32_t>(pick(1200)),
                          std::string(kBranchNames[pick(kBranchNames.size())]) + std::to_string(b)};
        own.push_back(id);
    }
    auto addMember = [&](int64_t orgId, int64_t branch, std::string name, std::string mobile) {
        const int64_t id = nextMemberId_++;
        // The name is copied here because the entry below still needs it and moves it away at the
        // end. The entry repeats the member's name and seq, and later changes have to keep the two
        // in step.
        members_[id] = Member{orgId, name, std::move(mobile), kPositions[pick(kPositions.size())],
                              "R" + std::to_string(pick(100)), static_cast<int32_t>(pick(50))};
        nodes_[nextNodeId_++] = Node{orgId, branch, 1, id, members_[id].seq, std::move(name)};
    };
    for (int i = 0; i < count; ++i) {
        const auto& own = branches[static_cast<size_t>(i)];
        // Two levels below the root where the tree is that deep.
        int64_t home = own.front();
        for (int64_t id : own) {
            const Node& node = nodes_[id];
            // The first test rules out the root and the second its direct children. With 2 under
            // root 1 and 3 under 2, branch 3 is the first to pass. In a flatter tree the account's
            // entry stays at the root.
            if (node.parent != 0 && nodes_[node.parent].parent != 0) {
                home = id;
                break;
            }
        }
        addMember(kFirstOrganisationId + i, home, accountName, account);
    }
    // These come on top of the account's own member in each organisation: 100 members over 2
    // organisations make 102 in all. The remainder deals them out in turn.
    for (int m = 0; m < size.members; ++m) {
        const size_t org = static_cast<size_t>(m % count);
        const auto& own = branches[org];
        std::string name = std::string(kSurnames[pick(kSurnames.size())]) + kGivenNames[pick(kGivenNames.size())];
        if (random() % 2) name += kGivenNames[pick(kGivenNames.size())];
        // Two fixed digits, one drawn here and eight below make eleven.
        std::string mobile = "13" + std::to_string(pick(10));
        for (int d = 0; d < 8; ++d) mobile += static_cast<char>('0' + pick(10));
        addMember(kFirstOrganisationId + static_cast<int64_t>(org), own[pick(own.size())], std::move(name), std::move(mobile));
    }
}

// Adds a new member beside each entry of the account, so an account placed in two organisations
// gets one in each.
void OrganisationDesk::addToHomeBranch(const std::string& account, const std::string& mobile, const std::string& name,
                                       const std::string& position) {
    std::lock_guard lock(mutex_);
    // Copied first, because new nodes sort last in the map and a walk still running would reach
    // them. With a mobile equal to the account, each would then count as another home.
    std::vector<Node> homes;  // the account's own entries
    for (const auto& [id, node] : nodes_) {
        const auto member = members_.find(node.member);
        if (node.type == 1 && member != members_.end() && member->second.mobile == account) homes.push_back(node);
    }
    ++version_;
    for (const Node& home : homes) {
        const int64_t id = nextMemberId_++;
        // The seq is one above that of the account's own entry.
        members_[id] = Member{home.org, name, mobile, position, "R0", home.seq + 1};
        nodes_[nextNodeId_++] = Node{home.org, home.parent, 1, id, home.seq + 1, name};
        Organisation& org = organisations_.at(home.org);
        org.treeVersion = org.memberVersion = version_;
    }
}

// Renames up to the given number of members, lowest ids first, and adds a branch under the root.
// The generated account's own member is passed over and does not count. An unknown organisation
// makes at() throw before anything changes.
void OrganisationDesk::changeOrganisation(int64_t orgId, int renamed) {
    std::lock_guard lock(mutex_);
    Organisation& org = organisations_.at(orgId);
    ++version_;
    for (auto& [id, member] : members_) {
        if (renamed <= 0) break;
        if (member.org != orgId || member.mobile == generatedAccount_) continue;
        member.name += "新";
        // Entries carry a copy of the name, so each entry of the member has to follow.
        for (auto& [nodeId, node] : nodes_) {
            if (node.type == 1 && node.member == id) node.name = member.name;
        }
        --renamed;
    }
    org.memberVersion = version_;
    for (const auto& [id, node] : nodes_) {
        // Parent 0 picks out the root. The walk ends once the new branch has been put under it.
        if (node.org == orgId && node.parent == 0) {
            nodes_[nextNodeId_++] = Node{orgId, id, 0, 0, 1, "新部门"};
            break;
        }
    }
    org.treeVersion = version_;
}

// The organisation must be held, since at() throws for an unknown one.
void OrganisationDesk::removeAccountFrom(const std::string& account, int64_t orgId) {
    std::lock_guard lock(mutex_);
    ++version_;
    for (auto member = members_.begin(); member != members_.end();) {
        if (member->second.org == orgId && member->second.mobile == account) {
            // The entries go first, because the test reads the member's id through the iterator
            // that the erase below invalidates.
            std::erase_if(nodes_, [&](const auto& node) { return node.second.type == 1 && node.second.member == member->first; });
            member = members_.erase(member);
        } else {
            ++member;
        }
    }
    organisations_.at(orgId).memberVersion = version_;
    organisations_.at(orgId).treeVersion = version_;
}

size_t OrganisationDesk::branchCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(nodes_.begin(), nodes_.end(), [](const auto& n) { return n.second.type == 0; }));
}

size_t OrganisationDesk::memberCount() const {
    std::lock_guard lock(mutex_);
    return members_.size();
}

// Counts branches and member entries together. A member with entries under two branches counts
// twice here and once in memberCount.
size_t OrganisationDesk::nodeCount() const {
    std::lock_guard lock(mutex_);
    return nodes_.size();
}

std::vector<int64_t> OrganisationDesk::organisationIds() const {
    std::lock_guard lock(mutex_);
    std::vector<int64_t> ids;
    for (const auto& [id, org] : organisations_) ids.push_back(id);
    return ids;
}

// Gives a null value for an unknown id.
nlohmann::json OrganisationDesk::memberBody(int64_t memberId) const {
    std::lock_guard lock(mutex_);
    const auto found = members_.find(memberId);
    return found == members_.end() ? nlohmann::json() : memberBodyOf(memberId, found->second);
}

std::string OrganisationDesk::memberNameOf(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    // Walks by rising id. A mobile held in several organisations gives the name of its oldest
    // member record, and an unknown one an empty text.
    for (const auto& [id, member] : members_) {
        if (member.mobile == mobile) return member.name;
    }
    return {};
}

std::string OrganisationDesk::memberPhotoOf(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, member] : members_) {
        // The first match decides, even when its photo is empty.
        if (member.mobile == mobile) return member.photoResId;
    }
    return {};
}

// Empty when the session desk knows no account for the request, which the handlers answer with a
// refusal.
std::string OrganisationDesk::accountOf(const ReceivedFrame& request) const {
    return sessions_.accountOf(request).value_or("");
}

// An account belongs to an organisation when one of its members has the account as mobile. The
// caller holds mutex_.
bool OrganisationDesk::isMemberOf(const std::string& account, int64_t orgId) const {
    return std::any_of(members_.begin(), members_.end(),
                       [&](const auto& member) { return member.second.org == orgId && member.second.mobile == account; });
}

nlohmann::json OrganisationDesk::organisationBody(int64_t id, const Organisation& org) const {
    return {{"id", id},
            {"name", org.name},
            {"loginName", "org" + std::to_string(id)},
            {"contact", org.contact},
            {"contactWay", org.contactWay},
            {"email", org.email},
            {"homepage", org.homepage},
            {"status", 0},
            {"createTime", 1000},
            {"modifyTime", static_cast<int64_t>(org.entityVersion)}};
}

nlohmann::json OrganisationDesk::nodeBody(int64_t id, const Node& node) const {
    nlohmann::json body{{"id", id},     {"orgId", node.org}, {"parentId", node.parent}, {"type", node.type},
                        {"seq", node.seq}, {"name", node.name}, {"status", 0}};
    // Branches carry no such field, and a client can tell by type whether to look for it.
    if (node.type == 1) body["orgMemberId"] = node.member;
    return body;
}

nlohmann::json OrganisationDesk::memberBodyOf(int64_t id, const Member& member) const {
    nlohmann::json body = {{"id", id},
                           {"orgId", member.org},
                           {"name", member.name},
                           {"mobile", member.mobile},
                           {"position", member.position},
                           {"roleCode", member.roleCode},
                           {"seq", member.seq},
                           {"status", 0},
                           {"registered", 1}};
    // Left out when empty, so a client sees no field instead of an empty id.
    if (!member.photoResId.empty()) body["photoResId"] = member.photoResId;
    return body;
}

// Returns the new ids in the order of the members. No version moves, unlike in setMemberPhoto, so
// status does not report these photos.
std::vector<std::string> OrganisationDesk::giveEveryMemberAPhoto() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> photos;
    for (auto& [id, member] : members_) {
        member.photoResId = "photo-" + std::to_string(id);
        photos.push_back(member.photoResId);
    }
    return photos;
}

void OrganisationDesk::setMemberPhoto(const std::string& mobile, const std::string& resourceId) {
    std::lock_guard lock(mutex_);
    ++version_;
    for (auto& [id, member] : members_) {
        // The same mobile may stand in several organisations; all its members are changed, and
        // each organisation touched gets the same new version.
        if (member.mobile != mobile) continue;
        member.photoResId = resourceId;
        organisations_.at(member.org).memberVersion = version_;
    }
}

// Keeps the ids that are whole numbers, held here and have the account among their members. The
// others are dropped without an error, so a caller may use at() on the result. The caller holds
// mutex_.
std::vector<int64_t> OrganisationDesk::requestedOrganisations(const nlohmann::json& body, const std::string& account) const {
    std::vector<int64_t> ids;
    const auto list = body.is_object() ? body.find("orgIds") : body.end();
    if (list == body.end() || !list->is_array()) return ids;
    for (const auto& id : *list) {
        if (id.is_number_integer() && organisations_.contains(id.get<int64_t>()) && isMemberOf(account, id.get<int64_t>())) {
            ids.push_back(id.get<int64_t>());
        }
    }
    return ids;
}

std::vector<ServiceReply> OrganisationDesk::status(const ReceivedFrame& request) {
    const std::string account = accountOf(request);
    if (account.empty()) return noSession();
    // Raised to 0 before the cast, since a negative time would become a huge unsigned number and
    // nothing would seem modified.
    const auto since = static_cast<uint64_t>(std::max<int64_t>(0, integerIn(request.packet.body, "lastQueryTime", 0)));
    std::lock_guard lock(mutex_);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, org] : organisations_) {
        if (!isMemberOf(account, id)) continue;
        list.push_back({{"orgId", id},
                        {"isEntityModified", org.entityVersion > since ? 1 : 0},
                        {"isStructModified", org.treeVersion > since ? 1 : 0},
                        {"isMemberModified", org.memberVersion > since ? 1 : 0}});
    }
    return answer(ok({{"serverTime", version_}, {"orgModifyStatusList", std::move(list)}}));
}

std::vector<ServiceReply> OrganisationDesk::entities(const ReceivedFrame& request) {
    const std::string account = accountOf(request);
    if (account.empty()) return noSession();
    std::lock_guard lock(mutex_);
    nlohmann::json list = nlohmann::json::array();
    for (int64_t id : requestedOrganisations(request.packet.body, account)) list.push_back(organisationBody(id, organisations_.at(id)));
    return answer(ok({{"orgEntitys", std::move(list)}}));
}

std::vector<ServiceReply> OrganisationDesk::nodes(const ReceivedFrame& request) {
    const std::string account = accountOf(request);
    if (account.empty()) return noSession();
    const nlohmann::json& body = request.packet.body;
    // A count of -5 becomes 0 and gives an empty list; 9000 becomes 5000.
    const int64_t count = std::clamp<int64_t>(integerIn(body, "count", kMaximumPage), 0, kMaximumPage);
    const int64_t after = integerIn(body, "maxOrgStructId", 0);
    std::lock_guard lock(mutex_);
    const std::vector<int64_t> orgs = requestedOrganisations(body, account);
    nlohmann::json list = nlohmann::json::array();
    // A page starts after the given id and runs in the order of ids, so the highest id received is
    // the start of the next. With nodes 1, 2 and 3 and a count of 2, asking after 0 gives 1 and 2,
    // and asking after 2 gives 3. Nodes of other organisations are stepped over and do not use up
    // the count.
    for (auto node = nodes_.upper_bound(after); node != nodes_.end() && static_cast<int64_t>(list.size()) < count; ++node) {
        if (std::find(orgs.begin(), orgs.end(), node->second.org) != orgs.end()) list.push_back(nodeBody(node->first, node->second));
    }
    return answer(ok({{"orgStructs", std::move(list)}}));
}

std::vector<ServiceReply> OrganisationDesk::members(const ReceivedFrame& request) {
    const std::string account = accountOf(request);
    if (account.empty()) return noSession();
    const nlohmann::json& body = request.packet.body;
    const int64_t count = std::clamp<int64_t>(integerIn(body, "count", kMaximumPage), 0, kMaximumPage);
    const int64_t after = integerIn(body, "maxOrgMemberId", 0);
    std::lock_guard lock(mutex_);
    const std::vector<int64_t> orgs = requestedOrganisations(body, account);
    nlohmann::json list = nlohmann::json::array();
    // Pages work as for nodes, but run over member ids.
    for (auto member = members_.upper_bound(after); member != members_.end() && static_cast<int64_t>(list.size()) < count;
         ++member) {
        if (std::find(orgs.begin(), orgs.end(), member->second.org) != orgs.end()) {
            list.push_back(memberBodyOf(member->first, member->second));
        }
    }
    return answer(ok({{"orgMembers", std::move(list)}}));
}

std::vector<ServiceReply> OrganisationDesk::createBranch(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noSession();
    const nlohmann::json& body = request.packet.body;
    const int64_t parent = integerIn(body, "parentId", 0);
    std::lock_guard lock(mutex_);
    const auto found = nodes_.find(parent);
    // The parent must be a branch: nothing can hang below a member's entry. A missing parentId is
    // looked up as 0, the mark of a root, so no second root is made this way.
    if (found == nodes_.end() || found->second.type != 0) return answer({{"stateCode", kStateUnknown}, {"stateDesc", kUnknownText}});
    if (!mayAdminister(request, found->second.org)) return needsAdministrator();
    const int64_t id = nextNodeId_++;
    // The organisation comes from the parent, which keeps a subtree within one organisation.
    Node node{found->second.org, parent, 0, 0, static_cast<int32_t>(integerIn(body, "seq", 0)),
              body.is_object() ? body.value("name", std::string()) : std::string()};
    nodes_[id] = node;
    ++version_;
    organisations_.at(node.org).treeVersion = version_;
    return answer(ok({{"orgStruct", nodeBody(id, node)}}));
}

std::vector<ServiceReply> OrganisationDesk::deleteBranches(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noSession();
    const nlohmann::json& body = request.packet.body;
    std::lock_guard lock(mutex_);
    std::set<int64_t> gone;
    if (const auto list = body.find("orgStructIdList"); list != body.end() && list->is_array()) {
        for (const auto& id : *list) {
            if (id.is_number_integer() && nodes_.contains(id.get<int64_t>())) gone.insert(id.get<int64_t>());
        }
    }
    // The rights are checked for all ids before the first change, so a refusal leaves everything
    // in place. The branches below need no check of their own, as they belong to the same
    // organisation.
    for (int64_t id : gone) {
        if (!mayAdminister(request, nodes_.at(id).org)) return needsAdministrator();
    }
    // One pass is not enough, because modifyBranch can put a branch under one with a higher id.
    // With 5 going, 9 under 5 and 3 under 9, the first pass meets 3 too early and adds 9; the
    // second adds 3. It ends when a pass adds nothing.
    for (bool more = true; more;) {  // the branches below go too
        more = false;
        for (const auto& [id, node] : nodes_) {
            if (node.type == 0 && gone.contains(node.parent) && gone.insert(id).second) more = true;
        }
    }
    ++version_;
    // Stamped while the nodes are all still there, since at() throws for a missing one and the
    // next call can erase some.
    for (int64_t id : gone) organisations_.at(nodes_.at(id).org).treeVersion = version_;
    // Must run before the branches are erased: it finds the roots among the nodes and asks whether
    // they are going too.
    moveEntriesToTheRoots(gone);
    for (int64_t id : gone) nodes_.erase(id);
    return answer(ok());
}

// Moves members out of branches about to go, leaving one entry each at the root at most. An entry
// is erased instead if its member already stands there or the root goes as well. The member
// records themselves stay. The caller holds mutex_.
void OrganisationDesk::moveEntriesToTheRoots(const std::set<int64_t>& goingBranches) {
    std::map<int64_t, int64_t> roots;  // of each organisation
    for (const auto& [id, node] : nodes_) {
        if (node.type == 0 && node.parent == 0) roots[node.org] = id;
    }
    std::set<std::pair<int64_t, int64_t>> atRoot;  // organisation and member with an entry at its root
    for (const auto& [id, node] : nodes_) {
        const auto root = roots.find(node.org);
        if (node.type == 1 && root != roots.end() && node.parent == root->second) atRoot.insert({node.org, node.member});
    }
    // The iterator is advanced by hand, because erase gives back the next position.
    for (auto entry = nodes_.begin(); entry != nodes_.end();) {
        Node& node = entry->second;
        if (node.type != 1 || !goingBranches.contains(node.parent)) {
            ++entry;
            continue;
        }
        const auto root = roots.find(node.org);
        const bool rootStays = root != roots.end() && !goingBranches.contains(root->second);
        // The insert both asks and notes. For a member under two going branches, the first entry
        // is moved and noted; the second finds the note and is erased. It is tried only when the
        // root stays.
        if (rootStays && atRoot.insert({node.org, node.member}).second) {
            node.parent = root->second;
            ++entry;
        } else {
            entry = nodes_.erase(entry);
        }
    }
}

std::vector<ServiceReply> OrganisationDesk::saveMember(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noSession();
    const nlohmann::json& body = request.packet.body;
    const auto card = body.is_object() ? body.find("orgMember") : body.end();
    const auto parentList = body.is_object() ? body.find("parentIdList") : body.end();
    if (card == body.end() || !card->is_object() || parentList == body.end() || !parentList->is_array()) {
        return answer({{"stateCode", kStateUnknown}, {"stateDesc", kUnknownText}});
    }
    std::lock_guard lock(mutex_);
    std::vector<int64_t> parents;
    for (const auto& id : *parentList) {
        const auto found = id.is_number_integer() ? nodes_.find(id.get<int64_t>()) : nodes_.end();
        // Ids that are unknown or name a member's entry are passed over; the request is refused
        // only when no branch is left.
        if (found != nodes_.end() && found->second.type == 0) parents.push_back(found->first);
    }
    if (parents.empty()) return answer({{"stateCode", kStateUnknown}, {"stateDesc", kUnknownText}});
    if (!mayAdminister(request, nodes_.at(parents.front()).org)) return needsAdministrator();
    int64_t id = integerIn(*card, "id", 0);
    // A known id updates that member. Otherwise the member is new and gets the next id, not the
    // one sent, so the client must take the id from the answer.
    if (!members_.contains(id)) id = nextMemberId_++;
    // A missing text becomes empty: the card replaces the old values as a whole, it does not fill
    // gaps from them.
    auto text = [&](const char* key) { return card->value(key, std::string()); };
    const Member member{nodes_.at(parents.front()).org, text("name"), text("mobile"), text("position"), text("roleCode"),
                        static_cast<int32_t>(integerIn(*card, "seq", 0))};
    nlohmann::json entries = placeMember(id, member, parents);
    ++version_;
    organisations_.at(member.org).memberVersion = version_;
    organisations_.at(member.org).treeVersion = version_;
    return answer(ok({{"orgMember", memberBodyOf(id, member)}, {"orgStructList", std::move(entries)}}));
}

// Stores the member and gives it exactly one new entry for each parent listed. Raising the
// versions is left to the caller, who also holds mutex_.
nlohmann::json OrganisationDesk::placeMember(int64_t id, const Member& member, const std::vector<int64_t>& parents) {
    members_[id] = member;
    // Must come before the new entries are added, as it erases by member id and would take them
    // too. For a new member it finds nothing.
    std::erase_if(nodes_, [&](const auto& node) { return node.second.type == 1 && node.second.member == id; });
    nlohmann::json entries = nlohmann::json::array();
    for (int64_t parent : parents) {
        const int64_t entry = nextNodeId_++;
        nodes_[entry] = Node{member.org, parent, 1, id, member.seq, member.name};
        entries.push_back(nodeBody(entry, nodes_[entry]));
    }
    return entries;
}

std::vector<ServiceReply> OrganisationDesk::deleteMembers(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noSession();
    const nlohmann::json& body = request.packet.body;
    std::lock_guard lock(mutex_);
    if (const auto list = body.find("orgMemberIdList"); list != body.end() && list->is_array()) {
        for (const auto& id : *list) {
            const auto member = id.is_number_integer() ? members_.find(id.get<int64_t>()) : members_.end();
            // This first pass only checks the rights, so that a refusal on the last id does not
            // leave the earlier members deleted.
            if (member != members_.end() && !mayAdminister(request, member->second.org)) return needsAdministrator();
        }
    }
    ++version_;
    if (const auto list = body.find("orgMemberIdList"); list != body.end() && list->is_array()) {
        for (const auto& id : *list) {
            if (!id.is_number_integer()) continue;
            const auto member = members_.find(id.get<int64_t>());
            // An id listed twice is gone the second time and is passed over.
            if (member == members_.end()) continue;
            organisations_.at(member->second.org).memberVersion = version_;
            organisations_.at(member->second.org).treeVersion = version_;
            // The entries go while the iterator is still valid, because the test reads the
            // member's id through it. The versions above are stamped first for the same reason.
            std::erase_if(nodes_, [&](const auto& node) { return node.second.type == 1 && node.second.member == member->first; });
            members_.erase(member);
        }
    }
    return answer(ok());
}

std::vector<ServiceReply> OrganisationDesk::modifyOrganisation(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noSession();
    const nlohmann::json& body = request.packet.body;
    const auto entity = body.is_object() ? body.find("orgEntity") : body.end();
    if (entity == body.end() || !entity->is_object()) return answer({{"stateCode", kStateUnknown}, {"stateDesc", kUnknownText}});
    std::lock_guard lock(mutex_);
    const auto found = organisations_.find(integerIn(*entity, "id", 0));
    if (found == organisations_.end()) return answer({{"stateCode", kStateUnknown}, {"stateDesc", kUnknownText}});
    if (!mayAdminister(request, found->first)) return needsAdministrator();
    const auto take = [&](const char* key, std::string& field) {
        // A field that is missing or no text keeps its value. An empty text does replace it,
        // unlike the name in modifyBranch.
        if (const auto value = entity->find(key); value != entity->end() && value->is_string()) field = value->get<std::string>();
    };
    take("name", found->second.name);
    take("contact", found->second.contact);
    take("contactWay", found->second.contactWay);
    take("email", found->second.email);
    take("homepage", found->second.homepage);
    // Only the entity is stamped, so status flags neither the tree nor the members for this
    // change.
    found->second.entityVersion = ++version_;
    return answer(ok({{"orgEntity", organisationBody(found->first, found->second)}}));
}

}  // namespace quenta::service

// The organisation desk's administration: registration, organisation accounts, permissions,
// settings items, branch edits and batch member creation.
#include <algorithm>

#include "tools/local-service/DeskReply.h"
#include "tools/local-service/OrganisationDesk.h"

namespace quenta::service {

namespace {
constexpr uint32_t kApply = 14101;
constexpr uint32_t kAdministrators = 14106;
constexpr uint32_t kModifyBranch = 14109;
constexpr uint32_t kAuthenticate = 14114;
constexpr uint32_t kQueryData = 14115;
constexpr uint32_t kModifyData = 14116;
constexpr uint32_t kVerifyPermission = 14120;
constexpr uint32_t kBatchCreateMembers = 14121;
constexpr uint32_t kModifyPassword = 14122;
constexpr uint32_t kDismissOrganisation = 14123;

using DeskReply::refusal;
using DeskReply::success;
using nlohmann::json;

// For a request that the session desk ties to no account, or to no key where a password has to be
// read.
std::vector<ServiceReply> noAdministrationSession() {
    return refusal(OrganisationDesk::kStateNoSession, OrganisationDesk::kNoSessionText);
}
std::vector<ServiceReply> unknown() { return refusal(OrganisationDesk::kStateUnknown, OrganisationDesk::kUnknownText); }
// One answer for a wrong password, an unknown organisation and a login name that does not fit, so
// the caller is not told which of them it was.
std::vector<ServiceReply> badPassword() {
    return refusal(OrganisationDesk::kStateBadPassword, OrganisationDesk::kBadPasswordText);
}
std::vector<ServiceReply> administrationNeedsAdministrator() {
    return refusal(OrganisationDesk::kStateNeedsAdministrator, OrganisationDesk::kNeedsAdministratorText);
}

// Empty when the body is no object, the key is missing or the value is no string. Callers cannot
// tell these cases from an empty text and treat them alike.
std::string textIn(const json& body, const char* key) {
    const auto found = body.is_object() ? body.find(key) : body.end();
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The pointer leads into the given body, so it is good only while the request lives. Null stands
// for a missing key as well as for a value of another kind.
const json* objectIn(const json& body, const char* key) {
    const auto found = body.is_object() ? body.find(key) : body.end();
    return found != body.end() && found->is_object() ? &*found : nullptr;
}

const json* arrayIn(const json& body, const char* key) {
    const auto found = body.is_object() ? body.find(key) : body.end();
    return found != body.end() && found->is_array() ? &*found : nullptr;
}

// Taken from the body as sent. authenticate stores this text and mayAdminister looks it up, so
// both must read it through here.
std::string sessionIdOf(const ReceivedFrame& request) { return textIn(request.packet.body, "sessionId"); }
}  // namespace

// Organisation 7 has the login name "org7". organisationBody builds the same form by itself, so a
// change here must be made there too.
std::string OrganisationDesk::accountLoginName(int64_t orgId) { return "org" + std::to_string(orgId); }

// Called at the end of the constructor. A new administration request needs its number, a member
// function with this signature and a row in the table.
void OrganisationDesk::registerAdministration() {
    const std::vector<std::pair<uint32_t, std::vector<ServiceReply> (OrganisationDesk::*)(const ReceivedFrame&)>> handlers{
            {kApply, &OrganisationDesk::applyOrganisation},         {kAdministrators, &OrganisationDesk::administrators},
            {kModifyBranch, &OrganisationDesk::modifyBranch},        {kAuthenticate, &OrganisationDesk::authenticate},
            {kQueryData, &OrganisationDesk::queryData},              {kModifyData, &OrganisationDesk::modifyData},
            {kVerifyPermission, &OrganisationDesk::verifyPermission}, {kBatchCreateMembers, &OrganisationDesk::batchCreateMembers},
            {kModifyPassword, &OrganisationDesk::modifyPassword},   {kDismissOrganisation, &OrganisationDesk::dismiss}};
    for (const auto& entry : handlers) {
        // The handler is copied into the closure because the table is gone once this returns. The
        // closure also keeps this, so the desk must outlive the requests the service passes on.
        service_.on(entry.first, [this, handler = entry.second](const ReceivedFrame& request) { return (this->*handler)(request); });
    }
}

// Two ways lead to the right: being the account that registered the organisation, or a session
// that gave its password to authenticate. The session counts only together with the organisation's
// id, so one password opens one organisation. The caller holds mutex_ and has already turned away
// an empty account.
bool OrganisationDesk::mayAdminister(const std::string& account, const std::string& sessionId, int64_t orgId) const {
    const auto org = organisations_.find(orgId);
    if (org == organisations_.end()) return false;
    return org->second.registeredBy == account || administeringSessions_.contains({sessionId, orgId});
}

bool OrganisationDesk::mayAdminister(const ReceivedFrame& request, int64_t orgId) const {
    return mayAdminister(accountOf(request), sessionIdOf(request), orgId);
}

// Creates the organisation, its root branch and a first member for the applicant, and answers with
// all three. The request is checked before the lock is taken, so a refused one uses up no ids and
// no version.
std::vector<ServiceReply> OrganisationDesk::applyOrganisation(const ReceivedFrame& request) {
    const std::string account = accountOf(request);
    const auto key = sessions_.keyOf(request);
    if (account.empty() || !key) return noAdministrationSession();
    const json& body = request.packet.body;
    const json* entity = objectIn(body, "orgEntity");
    // The password arrives encrypted under the session's key; what is kept is a digest. A password
    // that yields none, or an empty one, refuses the registration.
    const auto digest = SessionDesk::digestFromAES(textIn(body, "adminPassword"), *key);
    if (!entity || textIn(*entity, "name").empty() || !digest || digest->empty()) {
        return refusal(DeskReply::kStateBadRequest, DeskReply::kBadRequestText);
    }
    std::lock_guard lock(mutex_);
    // The map is ordered by id, so its last key is the highest: with 5 and 9 held, the next is 10.
    const int64_t orgId = organisations_.empty() ? kFirstOrganisationId : organisations_.rbegin()->first + 1;
    // All three parts start at the new version, so status reports each of them as modified to a
    // client that last asked before this.
    ++version_;
    Organisation org{.name = textIn(*entity, "name"),
                     .entityVersion = version_,
                     .treeVersion = version_,
                     .memberVersion = version_,
                     .registeredBy = account,
                     .adminDigest = *digest};
    // A missing contact keeps the default of the Organisation. This comes before the copy into
    // organisations_ and before the applicant is made, since both take the contact from here.
    if (const std::string contact = textIn(*entity, "contact"); !contact.empty()) org.contact = contact;
    organisations_[orgId] = org;
    const int64_t root = nextNodeId_++;
    // Parent 0 marks the root and type 0 a branch; member and seq stay 0.
    nodes_[root] = Node{orgId, 0, 0, 0, 0, org.name};
    const int64_t memberId = nextMemberId_++;
    // The account goes in as the mobile, because isMemberOf recognises an account by that field.
    // Without it the applicant could not query the new organisation.
    const Member applicant{orgId, org.contact, account, "管理员", "R0", 0};
    json structs = json::array({nodeBody(root, nodes_[root])});
    // placeMember stores the member and returns its one entry under the root, which follows the
    // root in the list.
    for (auto& entry : placeMember(memberId, applicant, {root})) structs.push_back(std::move(entry));
    return success({{"orgEntity", organisationBody(orgId, org)},
                    {"orgStructs", std::move(structs)},
                    {"orgMembers", json::array({memberBodyOf(memberId, applicant)})}});
}

std::vector<ServiceReply> OrganisationDesk::administrators(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noAdministrationSession();
    const json* loginNames = arrayIn(request.packet.body, "loginNames");
    std::lock_guard lock(mutex_);
    json admins = json::array();
    for (const auto& [id, org] : organisations_) {
        // The names are compared as JSON values, so an element that is no string simply matches
        // nothing. Without a list the answer is a success with no administrators.
        if (!loginNames || std::find(loginNames->begin(), loginNames->end(), json(accountLoginName(id))) == loginNames->end()) continue;
        admins.push_back({{"loginName", accountLoginName(id)},
                          {"name", org.contact},
                          {"photoResId", ""},
                          {"orgEntity", organisationBody(id, org)}});
    }
    return success({{"orgAdmins", std::move(admins)}});
}

std::vector<ServiceReply> OrganisationDesk::modifyBranch(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noAdministrationSession();
    const json* branch = objectIn(request.packet.body, "orgStruct");
    std::lock_guard lock(mutex_);
    const auto found = branch ? nodes_.find(DeskReply::integer(*branch, "id").value_or(0)) : nodes_.end();
    // Member entries share the map with branches, so an id of the wrong type is answered like an
    // unknown one.
    if (found == nodes_.end() || found->second.type != 0) return unknown();
    if (!mayAdminister(request, found->second.org)) return administrationNeedsAdministrator();
    Node& node = found->second;
    // An empty or missing name leaves the old one, and a missing seq likewise.
    if (const std::string name = textIn(*branch, "name"); !name.empty()) node.name = name;
    node.seq = static_cast<int32_t>(DeskReply::integer(*branch, "seq").value_or(node.seq));
    // A new parent must be a branch of the same organisation outside the branch's own subtree.
    if (const auto parent = DeskReply::integer(*branch, "parentId"); parent && *parent != node.parent && node.parent != 0) {
        const auto target = nodes_.find(*parent);
        bool below = target == nodes_.end() || target->second.type != 0 || target->second.org != node.org;
        // Climbs from the new parent towards the root, whose parent 0 is expected to find no node
        // and so ends the walk. Meeting the branch itself means a loop. With 5 under 1 and 8 under
        // 5, moving 5 below 8 climbs 8, then 5, and is refused.
        for (auto up = target; !below && up != nodes_.end(); up = nodes_.find(up->second.parent)) below = up == found;
        if (below) return unknown();
        node.parent = *parent;
    }
    // Only the tree has changed, so the entity and member versions stay and clients need not fetch
    // those parts again.
    organisations_.at(node.org).treeVersion = ++version_;
    return success({{"orgStruct", nodeBody(found->first, node)}});
}

std::vector<ServiceReply> OrganisationDesk::authenticate(const ReceivedFrame& request) {
    const auto key = sessions_.keyOf(request);
    if (accountOf(request).empty() || !key) return noAdministrationSession();
    const json& body = request.packet.body;
    const int64_t orgId = DeskReply::integer(body, "orgId").value_or(0);
    const std::string loginName = textIn(body, "orgLoginName");
    std::lock_guard lock(mutex_);
    const auto org = organisations_.find(orgId);
    if (org == organisations_.end() || (!loginName.empty() && loginName != accountLoginName(orgId)) ||
        textIn(body, "password") != SessionDesk::aesBase64(org->second.adminDigest, *key)) {
        return badPassword();
    }
    // From now on mayAdminister accepts this session for this organisation, whichever account
    // registered it.
    administeringSessions_.insert({sessionIdOf(request), orgId});
    return success();
}

std::vector<ServiceReply> OrganisationDesk::queryData(const ReceivedFrame& request) {
    const std::string account = accountOf(request);
    if (account.empty()) return noAdministrationSession();
    const json& body = request.packet.body;
    const int64_t orgId = DeskReply::integer(body, "orgId").value_or(0);
    std::lock_guard lock(mutex_);
    const auto org = organisations_.find(orgId);
    // Reading asks for membership, while modifyData asks for the right to administer. An
    // organisation the account does not belong to is answered as if it did not exist.
    if (org == organisations_.end() || !isMemberOf(account, orgId)) return unknown();
    json items = json::array();
    if (const json* names = arrayIn(body, "dataItemNames")) {
        for (const auto& name : *names) {
            // A name that is no string or has no item is left out, so the answer can be shorter
            // than the list of names.
            const auto item = name.is_string() ? org->second.dataItems.find(name.get<std::string>()) : org->second.dataItems.end();
            if (item != org->second.dataItems.end()) items.push_back({{"itemName", item->first}, {"itemValue", item->second}});
        }
    }
    return success({{"dataItemList", std::move(items)}});
}

std::vector<ServiceReply> OrganisationDesk::modifyData(const ReceivedFrame& request) {
    const std::string account = accountOf(request);
    if (account.empty()) return noAdministrationSession();
    const json& body = request.packet.body;
    const int64_t orgId = DeskReply::integer(body, "orgId").value_or(0);
    std::lock_guard lock(mutex_);
    if (!organisations_.contains(orgId)) return unknown();
    if (!mayAdminister(account, sessionIdOf(request), orgId)) return administrationNeedsAdministrator();
    auto& items = organisations_.at(orgId).dataItems;
    if (const json* list = arrayIn(body, "dataItemList")) {
        for (const auto& item : *list) {
            const std::string name = textIn(item, "itemName");
            // Adds the item or overwrites it; when a name comes twice, the later value stays. An
            // item without a text value is stored as empty, not removed. No version moves, as
            // status has no flag for settings.
            if (!name.empty()) items[name] = textIn(item, "itemValue");
        }
    }
    return success();
}

std::vector<ServiceReply> OrganisationDesk::verifyPermission(const ReceivedFrame& request) {
    const std::string account = accountOf(request);
    if (account.empty()) return noAdministrationSession();
    const int64_t orgId = DeskReply::integer(request.packet.body, "orgId").value_or(0);
    std::lock_guard lock(mutex_);
    if (!organisations_.contains(orgId)) return unknown();
    // The same test the changing requests make, run by itself and without changing anything.
    return mayAdminister(account, sessionIdOf(request), orgId) ? success() : administrationNeedsAdministrator();
}

std::vector<ServiceReply> OrganisationDesk::batchCreateMembers(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noAdministrationSession();
    const json& body = request.packet.body;
    const json* cards = arrayIn(body, "orgMemberList");
    const json* parentList = arrayIn(body, "parentIdList");
    if (!cards || !parentList) return unknown();
    std::lock_guard lock(mutex_);
    std::vector<int64_t> parents;
    for (const auto& id : *parentList) {
        const auto found = id.is_number_integer() ? nodes_.find(id.get<int64_t>()) : nodes_.end();
        if (found == nodes_.end() || found->second.type != 0) continue;
        // The first branch found decides the organisation, and branches of others are dropped. If
        // 4 and 6 belong to one organisation and 5 to another, the list 4, 5, 6 leaves 4 and 6.
        if (parents.empty() || found->second.org == nodes_.at(parents.front()).org) parents.push_back(found->first);
    }
    if (parents.empty()) return unknown();
    const int64_t orgId = nodes_.at(parents.front()).org;
    if (!mayAdminister(request, orgId)) return administrationNeedsAdministrator();
    json members = json::array();
    json entries = json::array();
    for (const auto& card : *cards) {
        if (!card.is_object()) continue;
        // Each card makes a new member; an id in the card is not looked at, unlike in saveMember.
        // A card that is no object is skipped before it uses up an id.
        const int64_t id = nextMemberId_++;
        const Member member{orgId, textIn(card, "name"), textIn(card, "mobile"), textIn(card, "position"),
                            textIn(card, "roleCode"), static_cast<int32_t>(DeskReply::integer(card, "seq").value_or(0))};
        // One entry for each parent: three cards under two branches give three members and six
        // entries.
        for (auto& entry : placeMember(id, member, parents)) entries.push_back(std::move(entry));
        members.push_back(memberBodyOf(id, member));
    }
    // One step covers the whole batch. Both parts are stamped because the members and their
    // entries in the tree are new.
    ++version_;
    organisations_.at(orgId).memberVersion = version_;
    organisations_.at(orgId).treeVersion = version_;
    return success({{"orgStructList", std::move(entries)}, {"orgMemberList", std::move(members)}});
}

std::vector<ServiceReply> OrganisationDesk::modifyPassword(const ReceivedFrame& request) {
    const auto key = sessions_.keyOf(request);
    if (accountOf(request).empty() || !key) return noAdministrationSession();
    const json& body = request.packet.body;
    const int64_t orgId = DeskReply::integer(body, "orgId").value_or(0);
    const std::string loginName = textIn(body, "orgLoginName");
    const auto newDigest = SessionDesk::digestFromAES(textIn(body, "newPassword"), *key);
    std::lock_guard lock(mutex_);
    const auto org = organisations_.find(orgId);
    if (org == organisations_.end() || (!loginName.empty() && loginName != accountLoginName(orgId)) ||
        textIn(body, "oldPassword") != SessionDesk::aesBase64(org->second.adminDigest, *key) || !newDigest ||
        newDigest->empty()) {
        return badPassword();
    }
    org->second.adminDigest = *newDigest;
    return success();
}

std::vector<ServiceReply> OrganisationDesk::dismiss(const ReceivedFrame& request) {
    if (accountOf(request).empty()) return noAdministrationSession();
    const int64_t orgId = DeskReply::integer(request.packet.body, "orgId").value_or(0);
    std::lock_guard lock(mutex_);
    if (!organisations_.contains(orgId)) return unknown();
    // Must come before the erase, since mayAdminister refuses an organisation that is no longer
    // held.
    if (!mayAdminister(request, orgId)) return administrationNeedsAdministrator();
    organisations_.erase(orgId);
    // Nodes and members name their organisation by id only and do not go with it. A member left
    // behind would make setMemberPhoto throw, because it looks up the member's organisation with
    // at().
    std::erase_if(nodes_, [&](const auto& node) { return node.second.org == orgId; });
    std::erase_if(members_, [&](const auto& member) { return member.second.org == orgId; });
    // applyOrganisation gives out the highest id plus one, so the id of a dismissed last
    // organisation comes round again. A session left here would then administer the new one.
    std::erase_if(administeringSessions_, [&](const auto& entry) { return entry.second == orgId; });
    ++version_;
    return success();
}

}  // namespace quenta::service

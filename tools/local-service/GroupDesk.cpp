/*
 * Keeps the groups with their members and settings, answers the clients' group requests and pushes
 * a notice for changes to a group or its members. A request goes through memberAsking for its
 * checks, then mostly through the same public methods that other code can call directly. Those
 * change the group under `mutex_`, call touch to give it a new version, and push after the lock is
 * released. sync compares these versions with the one a client last saw. Members who left and
 * dismissed groups are marked, not erased, so that sync can still report them as gone.
 */
#include "tools/local-service/GroupDesk.h"

#include <algorithm>

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/BodyValue.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
// The constants named kNotify are pushed by this desk; the ones before them are requests it
// registers handlers for.
constexpr uint32_t kSyncGroups = 4106;
constexpr uint32_t kCreateGroup = 9101;
constexpr uint32_t kAddMembers = 9102;
constexpr uint32_t kLeave = 9103;
constexpr uint32_t kUpdate = 9105;
constexpr uint32_t kModifyMember = 9108;
constexpr uint32_t kSetManagers = 9110;
constexpr uint32_t kQueryNoClientMembers = 9111;
constexpr uint32_t kQueryMembers = 9112;
constexpr uint32_t kNotifyCreate = 9201;
constexpr uint32_t kNotifyAddMembers = 9202;
constexpr uint32_t kNotifyMembersLeft = 9203;
constexpr uint32_t kNotifyMembersRemoved = 9204;
constexpr uint32_t kNotifyUpdate = 9205;
constexpr uint32_t kNotifyDismiss = 9206;
constexpr uint32_t kNotifyMemberChanged = 9207;
constexpr uint32_t kNotifyMembersChanged = 9208;
// What a client is to do with a group in the answer to a sync.
constexpr int32_t kGroupActionAdd = 0;
constexpr int32_t kGroupActionDelete = 1;
constexpr int32_t kGroupActionUpdate = 2;

// The login name is the key by which members are matched throughout this desk; an entry without
// one gives an empty string.
std::string loginNameOf(const nlohmann::json& member) { return bodyValue(member, "loginName", std::string()); }

// The members a request lists under `key` that name a login.
std::vector<nlohmann::json> membersOf(const nlohmann::json& body, const char* key) {
    std::vector<nlohmann::json> members;
    for (const auto& member : bodyValue(body, key, nlohmann::json::array())) {
        // An entry without a login could not be matched, updated or removed later, so it is
        // dropped here.
        if (member.is_object() && !loginNameOf(member).empty()) members.push_back(member);
    }
    return members;
}

// The member as the service tells of it: "registered" 1 when its login name has an account here
// (now, not when it joined), else 0.
nlohmann::json described(const SessionDesk& sessions, nlohmann::json member) {
    // Written to the copy taken by value, over any "registered" the entry already carried; the
    // stored member is not changed.
    member["registered"] = sessions.hasAccount(loginNameOf(member)) ? 1 : 0;
    return member;
}

// The member with the role added (when `manager`) or taken away.
void setManagerRole(nlohmann::json& member, bool manager) {
    std::vector<std::string> roles;
    const std::string code = bodyValue(member, "roleCode", std::string());
    // Splits at commas, with the end of the text closing the last part; an empty text makes one
    // pass and yields nothing. For "a,,b" the parts are "a", an empty one that is skipped, and
    // "b".
    for (size_t start = 0; start <= code.size();) {
        const size_t comma = std::min(code.find(',', start), code.size());
        const std::string role = code.substr(start, comma - start);
        // The manager role is dropped even when it is to be granted, so adding it below never
        // lists it twice. The other roles keep their order.
        if (!role.empty() && role != GroupDesk::kManagerRole) roles.push_back(role);
        start = comma + 1;
    }
    if (manager) roles.push_back(GroupDesk::kManagerRole);
    std::string joined;
    for (const auto& role : roles) joined += (joined.empty() ? "" : ",") + role;
    member["roleCode"] = joined;
}
}  // namespace

// The handlers capture `this`, so the desk has to outlive the service's calls to them.
GroupDesk::GroupDesk(LocalService& service, SessionDesk& sessions) : service_(service), sessions_(sessions) {
    service_.on(kSyncGroups, [this](const ReceivedFrame& request) { return sync(request); });
    service_.on(kCreateGroup, [this](const ReceivedFrame& request) { return create(request); });
    service_.on(kAddMembers, [this](const ReceivedFrame& request) { return add(request); });
    service_.on(kLeave, [this](const ReceivedFrame& request) { return leave(request); });
    service_.on(kUpdate, [this](const ReceivedFrame& request) { return update(request); });
    service_.on(kModifyMember, [this](const ReceivedFrame& request) { return modifyMember(request); });
    service_.on(kSetManagers, [this](const ReceivedFrame& request) { return setManagers(request); });
    service_.on(kQueryNoClientMembers, [this](const ReceivedFrame& request) { return queryNoClientMembers(request); });
    service_.on(kQueryMembers, [this](const ReceivedFrame& request) { return queryMembers(request); });
}

// Fills in name and picture from the account directory, whose values win over those given. When it
// has no name, a given one is kept, and a member without any gets an empty "name", so the field is
// there afterwards. With no directory set, every account counts as unknown.
nlohmann::json GroupDesk::known(nlohmann::json member) const {
    const KnownAccount account = accountDirectory_ ? accountDirectory_(loginNameOf(member)) : KnownAccount{};
    if (!account.name.empty() || !member.contains("name")) member["name"] = account.name;
    if (!account.photoResId.empty()) member["photoResId"] = account.photoResId;
    return member;
}

// Status 1 marks a member who left or was removed; an entry without a status is present.
bool GroupDesk::isPresent(const nlohmann::json& member) { return member.value("status", 0) != 1; }

// An unknown or dismissed group gives an empty list, the same as a group without present members.
std::vector<std::string> GroupDesk::memberLoginNames(int64_t id) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    const auto found = groups_.find(id);
    if (found == groups_.end() || found->second.dismissed) return names;
    for (const auto& member : found->second.members) {
        if (isPresent(member)) names.push_back(loginNameOf(member));
    }
    return names;
}

// Expects the caller to hold `mutex_`, which is not recursive. Only present members are listed.
nlohmann::json GroupDesk::bodyOf(int64_t id, const Group& group) const {
    nlohmann::json members = nlohmann::json::array();
    for (const auto& member : group.members) {
        if (isPresent(member)) members.push_back(described(sessions_, member));
    }
    nlohmann::json body = group.settings;
    // The capacity the group holds: the paid one, else the free one.
    if (bodyValue(body, "vipFlag", 0) != 1) body["vipCapacity"] = kFreeCapacity;
    // Merged over the settings last, so a setting with one of these names cannot hide the group's
    // own value.
    body.update({{"id", id},
                 {"dialogId", "Qun-" + std::to_string(id)},
                 {"name", group.name},
                 {"type", 2},
                 {"createTime", group.createTime},
                 {"creatorLoginName", group.creator},
                 {"members", std::move(members)}});
    return body;
}

// Null for an unknown id. A dismissed group still has a body.
nlohmann::json GroupDesk::groupBody(int64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = groups_.find(id);
    return found == groups_.end() ? nlohmann::json() : bodyOf(id, found->second);
}

// Call it with `mutex_` held, after the change, so the returned body shows it. Every call takes
// the next version number, which is how sync finds the group; a change without it would not reach
// clients that sync. An unknown id makes `at` throw.
nlohmann::json GroupDesk::touch(int64_t id) {
    Group& group = groups_.at(id);
    group.changed = ++version_;
    return bodyOf(id, group);
}

// Used by the create request and callable directly. The notice is pushed here, so callers need not
// send one.
int64_t GroupDesk::createGroup(const std::string& creator, const std::string& name, std::vector<nlohmann::json> members,
                               nlohmann::json settings) {
    nlohmann::json body;
    int64_t id = 0;
    // The directory is asked before the lock is taken, so its callback does not run while `mutex_`
    // is held.
    const nlohmann::json first = known({{"loginName", creator}});
    for (auto& member : members) member = known(std::move(member));
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        Group& group = groups_[id];
        group.name = name;
        group.creator = creator;
        group.createTime = Clock::current()->wallMillis();
        group.settings = std::move(settings);
        // The creator comes first and is left out of the list that follows, so naming him among
        // the members does not enter him twice.
        group.members.push_back(first);
        for (auto& member : members) {
            if (loginNameOf(member) != creator) group.members.push_back(std::move(member));
        }
        body = touch(id);
    }
    // Pushed after the lock is released, with the body built under it, so the notice shows the
    // group as this change left it.
    service_.push(kNotifyCreate, {{"qun", std::move(body)}});
    return id;
}

// The group must exist: `at` throws std::out_of_range for an unknown id. The same holds for the
// other methods here that change a group by its id.
void GroupDesk::renameGroup(int64_t id, const std::string& name) {
    nlohmann::json body;
    {
        std::lock_guard lock(mutex_);
        groups_.at(id).name = name;
        body = touch(id);
    }
    service_.push(kNotifyUpdate, {{"qun", std::move(body)}});
}

void GroupDesk::addMembers(int64_t id, std::vector<nlohmann::json> members) {
    std::string creator;
    for (auto& member : members) member = known(std::move(member));
    {
        std::lock_guard lock(mutex_);
        Group& group = groups_.at(id);
        creator = group.creator;
        for (auto& member : members) {
            // Someone who joins again has an old entry, perhaps with status 1. Removing it first
            // leaves one entry for each login and makes the person present again; of two entries
            // for one login in the list, the later is kept.
            std::erase_if(group.members, [&](const nlohmann::json& m) { return loginNameOf(m) == loginNameOf(member); });
            group.members.push_back(member);
            // The stored copy was made the line before, so "registered" goes only into the notice.
            member = described(sessions_, std::move(member));
        }
        touch(id);
    }
    service_.push(kNotifyAddMembers, {{"qunId", id}, {"inviterLoginName", creator}, {"qunMembers", std::move(members)}});
}

// Members who left and members who were removed are stored alike; `leftThemselves` only chooses
// the notice. The one for removed members names the creator as the source, whoever caused it.
void GroupDesk::removeMembers(int64_t id, const std::vector<std::string>& loginNames, bool leftThemselves) {
    std::string creator;
    {
        std::lock_guard lock(mutex_);
        Group& group = groups_.at(id);
        creator = group.creator;
        for (auto& member : group.members) {
            // The entry stays with status 1. If it were erased, sync would no longer find the
            // account in the group and could not tell its client to delete it.
            if (std::find(loginNames.begin(), loginNames.end(), loginNameOf(member)) != loginNames.end()) member["status"] = 1;
        }
        touch(id);
    }
    if (leftThemselves) {
        service_.push(kNotifyMembersLeft, {{"qunId", id}, {"loginNames", loginNames}});
    } else {
        service_.push(kNotifyMembersRemoved, {{"qunId", id}, {"removedMobiles", loginNames}, {"sourceLoginName", creator}});
    }
}

void GroupDesk::dismissGroup(int64_t id) {
    {
        std::lock_guard lock(mutex_);
        // Only a mark: the members stay listed, so each of them gets a delete at the next sync.
        groups_.at(id).dismissed = true;
        touch(id);
    }
    service_.push(kNotifyDismiss, {{"qunId", id}});
}

// Merges the given fields into the stored members, leaving the fields not named as they are.
// Logins that are not in the group are ignored.
void GroupDesk::updateMembers(int64_t id, const std::vector<nlohmann::json>& members) {
    std::vector<nlohmann::json> changed;
    {
        std::lock_guard lock(mutex_);
        for (auto& stored : groups_.at(id).members) {
            for (const auto& member : members) {
                if (loginNameOf(stored) != loginNameOf(member)) continue;
                stored.update(member);
                changed.push_back(described(sessions_, stored));
            }
        }
        touch(id);
    }
    // A single change has its own notice with one member object; several changes, or none, go out
    // as a list.
    if (changed.size() == 1) {
        service_.push(kNotifyMemberChanged, {{"qunId", id}, {"qunMember", changed.front()}});
    } else {
        service_.push(kNotifyMembersChanged, {{"qunId", id}, {"qunMembers", std::move(changed)}});
    }
}

void GroupDesk::setMemberPhoto(const std::string& loginName, const std::string& resourceId) {
    // The ids are collected first because isMember and updateMembers each take `mutex_`
    // themselves; calling them with it held would lock it twice.
    std::vector<int64_t> ids;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : groups_) ids.push_back(entry.first);
    }
    for (const int64_t id : ids) {
        if (isMember(id, loginName)) updateMembers(id, {{{"loginName", loginName}, {"photoResId", resourceId}}});
    }
}

// Answers with the groups changed since the version the client sends as "lastSynchTime", plus the
// current version for it to send next time. A client at 7 skips a group last changed at 7, gets
// one changed at 8, and is given 8 if that is the latest.
std::vector<ServiceReply> GroupDesk::sync(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const auto signedIn = sessions_.accountOf(request);
    if (!signedIn) return DeskReply::refusal(kStateNoSession, kNoSessionText);
    const std::string& mobile = *signedIn;
    const int64_t last = bodyValue(body, "lastSynchTime", int64_t{0});

    nlohmann::json commands = nlohmann::json::array();
    // Held to the end so that the version in the answer belongs to the same state as the commands;
    // a change in between could otherwise be missed by the next sync.
    std::lock_guard lock(mutex_);
    for (const auto& [id, group] : groups_) {
        if (static_cast<int64_t>(group.changed) <= last) continue;
        const auto entry = std::find_if(group.members.begin(), group.members.end(),
                                        [&](const nlohmann::json& member) { return loginNameOf(member) == mobile; });
        // The account was never in this group, so there is nothing to tell it.
        if (entry == group.members.end()) continue;
        if (!group.dismissed && isPresent(*entry)) {
            // The action depends on the client's version only: a first sync, from 0, adds
            // everything, while a later one sends an update even for a group joined since.
            commands.push_back({{"action", last == 0 ? kGroupActionAdd : kGroupActionUpdate}, {"serverRecId", id}, {"qun", bodyOf(id, group)}});
        } else if (last != 0) {
            commands.push_back({{"action", kGroupActionDelete}, {"serverRecId", id}, {"qun", {{"id", id}}}});
        }
    }
    return DeskReply::success({{"serverSynchTime", version_}, {"synchQunCmds", std::move(commands)}});
}

// Takes `mutex_` itself, so it must not be called with the lock held. False for an unknown or
// dismissed group and for a member who left.
bool GroupDesk::isMember(int64_t id, const std::string& loginName) const {
    std::lock_guard lock(mutex_);
    const auto found = groups_.find(id);
    if (found == groups_.end() || found->second.dismissed) return false;
    return std::any_of(found->second.members.begin(), found->second.members.end(), [&](const nlohmann::json& member) {
        return loginNameOf(member) == loginName && isPresent(member);
    });
}

// This list is kept apart from the group's members. It raises no version and pushes no notice;
// queryNoClientMembers returns it as given.
void GroupDesk::setNoClientMembers(int64_t id, std::vector<nlohmann::json> members) {
    std::lock_guard lock(mutex_);
    groups_.at(id).noClientMembers = std::move(members);
}

// The common check for requests on one group: session first, then the group, then membership, with
// the first failure as the refusal. Handlers may use `mobile` and `groupId` only when `refusal` is
// empty.
GroupDesk::Asker GroupDesk::memberAsking(const ReceivedFrame& request) const {
    Asker asker;
    const auto mobile = sessions_.accountOf(request);
    if (!mobile) {
        asker.refusal = DeskReply::refusal(kStateNoSession, kNoSessionText);
        return asker;
    }
    asker.mobile = *mobile;
    asker.groupId = bodyValue(request.packet.body, "qunId", int64_t{0});
    {
        std::lock_guard lock(mutex_);
        const auto found = groups_.find(asker.groupId);
        if (found == groups_.end() || found->second.dismissed) asker.refusal = DeskReply::refusal(kStateNoGroup, kNoGroupText);
    }
    if (asker.refusal.empty() && !isMember(asker.groupId, asker.mobile)) {
        asker.refusal = DeskReply::refusal(kStateNotMember, kNotMemberText);
    }
    return asker;
}

std::vector<ServiceReply> GroupDesk::create(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const auto mobile = sessions_.accountOf(request);
    if (!mobile) return DeskReply::refusal(kStateNoSession, kNoSessionText);
    std::vector<nlohmann::json> members = membersOf(body, "qunMembers");
    const bool paid = bodyValue(body, "vipFlag", 0) == 1;
    // A negative paid capacity is raised to 0 before the cast, which would otherwise turn it into
    // a huge size.
    const auto capacity = static_cast<size_t>(paid ? std::max(bodyValue(body, "vipCapacity", 0), 0) : kFreeCapacity);
    // The one added is the creator. With a paid capacity of 3, two listed members make 3 and fit,
    // while three make 4 and are refused.
    if (members.size() + 1 > capacity) return DeskReply::refusal(kStateOverCapacity, kOverCapacityText);
    nlohmann::json settings = nlohmann::json::object();
    // Only these fields are taken over from the request; others are ignored.
    for (const char* key : {"accountType", "payAccount", "vipFlag", "vipCapacity", "mode", "sign"}) {
        if (body.contains(key)) settings[key] = body[key];
    }
    const int64_t id = createGroup(*mobile, bodyValue(body, "name", std::string()), std::move(members), std::move(settings));
    return DeskReply::success({{"qun", groupBody(id)}});
}

std::vector<ServiceReply> GroupDesk::add(const ReceivedFrame& request) {
    Asker asker = memberAsking(request);
    if (!asker.refusal.empty()) return asker.refusal;
    std::vector<nlohmann::json> members = membersOf(request.packet.body, "qunMembers");
    // Passed as a copy, since the list is still needed for the answer below.
    addMembers(asker.groupId, members);
    for (auto& member : members) {
        member = described(sessions_, std::move(member));
        member["qunId"] = asker.groupId;
    }
    return DeskReply::success({{"qunId", asker.groupId}, {"qunMembers", std::move(members)}});
}

std::vector<ServiceReply> GroupDesk::leave(const ReceivedFrame& request) {
    Asker asker = memberAsking(request);
    if (!asker.refusal.empty()) return asker.refusal;
    removeMembers(asker.groupId, {asker.mobile}, true);
    return DeskReply::success();
}

std::vector<ServiceReply> GroupDesk::update(const ReceivedFrame& request) {
    const nlohmann::json qun = bodyValue(request.packet.body, "qun", nlohmann::json::object());
    // This request carries the group id inside "qun", while memberAsking reads "qunId" from the
    // body, so a copy of the request is given the id there.
    ReceivedFrame named = request;
    named.packet.body["qunId"] = bodyValue(qun, "id", int64_t{0});
    Asker asker = memberAsking(named);
    if (!asker.refusal.empty()) return asker.refusal;
    nlohmann::json changed;
    {
        std::lock_guard lock(mutex_);
        Group& group = groups_.at(asker.groupId);
        group.name = bodyValue(qun, "name", group.name);
        for (const auto& [key, value] : qun.items()) {
            // "members" is left out because membership changes through requests of its own. Other
            // fields the client sends back, such as "createTime", may land in the settings, but
            // bodyOf writes the group's own values over them.
            if (key != "id" && key != "name" && key != "members" && key != "dialogId") group.settings[key] = value;
        }
        changed = touch(asker.groupId);
    }
    // The push takes a copy; the body is moved only into the answer after it.
    service_.push(kNotifyUpdate, {{"qun", changed}});
    return DeskReply::success({{"qun", std::move(changed)}});
}

std::vector<ServiceReply> GroupDesk::modifyMember(const ReceivedFrame& request) {
    Asker asker = memberAsking(request);
    if (!asker.refusal.empty()) return asker.refusal;
    const nlohmann::json member = bodyValue(request.packet.body, "qunMember", nlohmann::json::object());
    // memberAsking checked the one who asks; this checks the one to be changed. Without it
    // updateMembers would also alter the entry of a member who has left.
    if (!isMember(asker.groupId, loginNameOf(member))) return DeskReply::refusal(kStateNotMember, kNotMemberText);
    updateMembers(asker.groupId, {member});
    return DeskReply::success();
}

// The list names all managers the group is to have: present members on it get the role, the others
// lose it. Names outside the group have no effect.
std::vector<ServiceReply> GroupDesk::setManagers(const ReceivedFrame& request) {
    Asker asker = memberAsking(request);
    if (!asker.refusal.empty()) return asker.refusal;
    std::vector<std::string> managers;
    for (const auto& name : bodyValue(request.packet.body, "qunMemberLoginNameList", nlohmann::json::array())) {
        if (name.is_string()) managers.push_back(name.get<std::string>());
    }
    std::vector<nlohmann::json> members;
    {
        std::lock_guard lock(mutex_);
        for (const auto& member : groups_.at(asker.groupId).members) {
            if (!isPresent(member)) continue;
            // Holds just the login and the roles, so the merge in updateMembers leaves the
            // member's other fields alone.
            nlohmann::json changed = {{"loginName", loginNameOf(member)}, {"roleCode", bodyValue(member, "roleCode", std::string())}};
            setManagerRole(changed, std::find(managers.begin(), managers.end(), loginNameOf(member)) != managers.end());
            members.push_back(std::move(changed));
        }
    }
    // Called after the block above has released the lock, because updateMembers takes it again.
    updateMembers(asker.groupId, members);
    return DeskReply::success();
}

// Logins that are unknown or have left are simply missing from the answer, which follows the
// group's order and not that of the request.
std::vector<ServiceReply> GroupDesk::queryMembers(const ReceivedFrame& request) {
    Asker asker = memberAsking(request);
    if (!asker.refusal.empty()) return asker.refusal;
    std::vector<std::string> mobiles;
    for (const auto& mobile : bodyValue(request.packet.body, "mobiles", nlohmann::json::array())) {
        if (mobile.is_string()) mobiles.push_back(mobile.get<std::string>());
    }
    nlohmann::json found = nlohmann::json::array();
    std::lock_guard lock(mutex_);
    for (const auto& member : groups_.at(asker.groupId).members) {
        if (isPresent(member) && std::find(mobiles.begin(), mobiles.end(), loginNameOf(member)) != mobiles.end()) {
            found.push_back(described(sessions_, member));
        }
    }
    return DeskReply::success({{"qunMembers", std::move(found)}});
}

std::vector<ServiceReply> GroupDesk::queryNoClientMembers(const ReceivedFrame& request) {
    Asker asker = memberAsking(request);
    if (!asker.refusal.empty()) return asker.refusal;
    std::lock_guard lock(mutex_);
    return DeskReply::success({{"qunMembers", groups_.at(asker.groupId).noClientMembers}});
}

}  // namespace quenta::service

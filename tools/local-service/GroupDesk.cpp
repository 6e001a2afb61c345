#include "tools/local-service/GroupDesk.h"

#include <algorithm>

#include "Platform/Foundation/Clock.h"

namespace quenta::service {

namespace {
constexpr uint32_t kSyncGroups = 4106;
constexpr uint32_t kNotifyCreate = 9201;
constexpr uint32_t kNotifyAddMembers = 9202;
constexpr uint32_t kNotifyMembersLeft = 9203;
constexpr uint32_t kNotifyMembersRemoved = 9204;
constexpr uint32_t kNotifyUpdate = 9205;
constexpr uint32_t kNotifyDismiss = 9206;
constexpr uint32_t kNotifyMemberChanged = 9207;
constexpr uint32_t kNotifyMembersChanged = 9208;
constexpr int32_t kActionAdd = 0;
constexpr int32_t kActionDelete = 1;
constexpr int32_t kActionUpdate = 2;

std::string loginNameOf(const nlohmann::json& member) { return member.value("loginName", std::string()); }

std::vector<ServiceReply> answer(nlohmann::json body) {
    ServiceReply reply;
    reply.body = std::move(body);
    return {std::move(reply)};
}
}  // namespace

GroupDesk::GroupDesk(LocalService& service, SessionDesk& sessions) : service_(service), sessions_(sessions) {
    service_.on(kSyncGroups, [this](const ReceivedFrame& request) { return sync(request); });
}

bool GroupDesk::isPresent(const nlohmann::json& member) { return member.value("status", 0) != 1; }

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

nlohmann::json GroupDesk::bodyOf(int64_t id, const Group& group) const {
    nlohmann::json members = nlohmann::json::array();
    for (const auto& member : group.members) {
        if (isPresent(member)) members.push_back(member);
    }
    return {{"id", id},
            {"dialogId", "Qun-" + std::to_string(id)},
            {"name", group.name},
            {"type", 2},
            {"createTime", group.createTime},
            {"creatorLoginName", group.creator},
            {"members", std::move(members)}};
}

nlohmann::json GroupDesk::groupBody(int64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = groups_.find(id);
    return found == groups_.end() ? nlohmann::json() : bodyOf(id, found->second);
}

nlohmann::json GroupDesk::touch(int64_t id) {
    Group& group = groups_.at(id);
    group.changed = ++version_;
    return bodyOf(id, group);
}

int64_t GroupDesk::createGroup(const std::string& creator, const std::string& name, std::vector<nlohmann::json> members) {
    nlohmann::json body;
    int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        Group& group = groups_[id];
        group.name = name;
        group.creator = creator;
        group.createTime = Clock::current()->wallMillis();
        group.members.push_back({{"loginName", creator}, {"name", creator}});
        for (auto& member : members) {
            if (loginNameOf(member) != creator) group.members.push_back(std::move(member));
        }
        body = touch(id);
    }
    service_.push(kNotifyCreate, {{"qun", std::move(body)}});
    return id;
}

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
    {
        std::lock_guard lock(mutex_);
        Group& group = groups_.at(id);
        creator = group.creator;
        for (const auto& member : members) {
            std::erase_if(group.members, [&](const nlohmann::json& m) { return loginNameOf(m) == loginNameOf(member); });
            group.members.push_back(member);
        }
        touch(id);
    }
    service_.push(kNotifyAddMembers, {{"qunId", id}, {"inviterLoginName", creator}, {"qunMembers", std::move(members)}});
}

void GroupDesk::removeMembers(int64_t id, const std::vector<std::string>& loginNames, bool leftThemselves) {
    std::string creator;
    {
        std::lock_guard lock(mutex_);
        Group& group = groups_.at(id);
        creator = group.creator;
        for (auto& member : group.members) {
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
        groups_.at(id).dismissed = true;
        touch(id);
    }
    service_.push(kNotifyDismiss, {{"qunId", id}});
}

void GroupDesk::updateMembers(int64_t id, const std::vector<nlohmann::json>& members) {
    std::vector<nlohmann::json> changed;
    {
        std::lock_guard lock(mutex_);
        for (auto& stored : groups_.at(id).members) {
            for (const auto& member : members) {
                if (loginNameOf(stored) != loginNameOf(member)) continue;
                stored.update(member);
                changed.push_back(stored);
            }
        }
        touch(id);
    }
    if (changed.size() == 1) {
        service_.push(kNotifyMemberChanged, {{"qunId", id}, {"qunMember", changed.front()}});
    } else {
        service_.push(kNotifyMembersChanged, {{"qunId", id}, {"qunMembers", std::move(changed)}});
    }
}

std::vector<ServiceReply> GroupDesk::sync(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const std::string sessionId = body.is_object() ? body.value("sessionId", std::string()) : std::string();
    std::string mobile;
    for (const auto& session : sessions_.sessions()) {
        if (session.sessionId == sessionId && !session.signedOut) mobile = session.mobile;
    }
    if (mobile.empty()) return answer({{"stateCode", kStateNoSession}, {"stateDesc", kNoSessionText}});
    const int64_t last = body.value("lastSynchTime", int64_t{0});

    nlohmann::json commands = nlohmann::json::array();
    std::lock_guard lock(mutex_);
    for (const auto& [id, group] : groups_) {
        if (static_cast<int64_t>(group.changed) <= last) continue;
        const auto entry = std::find_if(group.members.begin(), group.members.end(),
                                        [&](const nlohmann::json& member) { return loginNameOf(member) == mobile; });
        if (entry == group.members.end()) continue;
        if (!group.dismissed && isPresent(*entry)) {
            commands.push_back({{"action", last == 0 ? kActionAdd : kActionUpdate}, {"serverRecId", id}, {"qun", bodyOf(id, group)}});
        } else if (last != 0) {
            commands.push_back({{"action", kActionDelete}, {"serverRecId", id}, {"qun", {{"id", id}}}});
        }
    }
    return answer({{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", version_}, {"synchQunCmds", std::move(commands)}});
}

}  // namespace quenta::service

/*
 * Runs telephone conferences as JSON bodies held in memory, changed by client requests and by
 * events raised from outside. Each request enters one handler that takes the mutex once and hands
 * on to helpers that expect it held. Members live apart from the conference body and are joined to
 * it only in the copy that goes out. Requests queue their pushes to follow the answer, while the
 * public event operations push directly, with the mutex free.
 */
#include "tools/local-service/ConferenceDesk.h"

#include <algorithm>

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kCreateConference = 15101;
constexpr uint32_t kList = 15102;
constexpr uint32_t kById = 15103;
constexpr uint32_t kInvite = 15104;
constexpr uint32_t kControl = 15105;
constexpr uint32_t kMemberControl = 15106;
constexpr uint32_t kPreList = 15107;
constexpr uint32_t kRecords = 15108;
constexpr uint32_t kNotifyEvent = 15201;
constexpr uint32_t kNotifyMemberEvent = 15202;
constexpr int64_t kRunning = 1;
constexpr int64_t kEnded = 2;
// These two must agree with the numbers apply() writes for InviteCalling (2) and MemberEnter (3),
// as the end of a conference picks its remaining members by them.
constexpr int64_t kBeingCalled = 2;
constexpr int64_t kInConference = 3;

// Member control codes and the event each one causes.
const std::map<std::string, std::string>& controlEvents() {
    // Each event named here also needs an entry in the table of apply(); without one the event
    // would be pushed while the stored member stayed as it was.
    static const std::map<std::string, std::string> events{
        {"kick", "MemberKicked"},       {"hangup", "MemberLeave"},         {"mute", "MemberMuted"},
        {"unmute", "MemberUnMuted"},    {"handsUp", "MemberHandsUp"},      {"handsDown", "MemberHandsDown"},
        {"setAdmin", "MemberAdmin"},    {"unsetAdmin", "MemberNotAdmin"}};
    return events;
}
}  // namespace

ConferenceDesk::ConferenceDesk(LocalService& service, SessionDesk& sessions) : service_(service) {
    DeskReply::onSignedIn(service, sessions, {kCreateConference, kList, kById, kInvite, kControl, kMemberControl, kPreList, kRecords},
                          [this](uint32_t command, const nlohmann::json& body, const std::string& account) {
                              return handle(command, body, account);
                          });
}

// Works on a copy: what is filled in here is not written back to the stored conference. The caller
// holds the mutex.
nlohmann::json ConferenceDesk::bodyOf(const Conference& conference) const {
    nlohmann::json body = conference.body;
    // A running conference tells how long it has run so far, in seconds.
    if (body.value("status", int64_t{0}) == kRunning) {
        const int64_t started = DeskReply::integer(body, "startTime").value_or(0);
        // Milliseconds become whole seconds: started at 10000 and now 75900 gives 65. A start time
        // still ahead gives a negative difference, which is raised to 0.
        body["elapse"] = std::max<int64_t>(0, (Clock::current()->wallMillis() - started) / 1000);
    }
    body["conMemberList"] = nlohmann::json::array();
    for (const auto& [id, member] : conference.members) body["conMemberList"].push_back(member);
    body["memberCount"] = conference.members.size();
    return body;
}

nlohmann::json ConferenceDesk::conference(int64_t conId) const {
    std::lock_guard lock(mutex_);
    const auto found = conferences_.find(conId);
    return found == conferences_.end() ? nlohmann::json() : bodyOf(found->second);
}

void ConferenceDesk::apply(nlohmann::json& member, const std::string& event) {
    static const std::map<std::string, std::pair<const char*, int64_t>> changes{
        {"InviteCalling", {"status", 2}}, {"InviteFailure", {"status", 4}},  {"InviteCancel", {"status", 0}},
        {"MemberEnter", {"status", 3}},   {"MemberLeave", {"status", 1}},    {"MemberKicked", {"status", 1}},
        {"MemberMuted", {"muteStatus", 1}}, {"MemberUnMuted", {"muteStatus", 0}}, {"MemberHandsUp", {"hangs", 1}},
        {"MemberHandsDown", {"hangs", 0}}, {"MemberAdmin", {"moderator", 1}}, {"MemberNotAdmin", {"moderator", 0}}};
    const auto change = changes.find(event);
    if (change != changes.end()) member[change->second.first] = change->second.second;
}

void ConferenceDesk::memberEvent(int64_t conId, int64_t memberId, const std::string& event) {
    {
        std::lock_guard lock(mutex_);
        const auto found = conferences_.find(conId);
        // The lookup guards operator[] below, which would otherwise create an empty member. The
        // push that follows happens either way, even for an unknown conference or member.
        if (found != conferences_.end() && found->second.members.count(memberId)) {
            apply(found->second.members[memberId], event);
        }
    }
    service_.push(kNotifyMemberEvent, {{"conId", conId}, {"memberId", memberId}, {"event", event}});
}

void ConferenceDesk::conferenceEvent(int64_t conId, const std::string& event) {
    service_.push(kNotifyEvent, {{"conId", conId}, {"event", event}});
}

void ConferenceDesk::invite(Conference& conference, const nlohmann::json& members) {
    if (!members.is_array()) return;
    const int64_t conId = conference.body["id"].get<int64_t>();
    for (const auto& given : members) {
        // Given fields such as a name are kept, but id, conId, status and createTime are
        // overwritten. An entry that is no object still becomes a member, with just those four
        // fields.
        nlohmann::json member = given.is_object() ? given : nlohmann::json::object();
        // Conferences, members and call records draw from this one counter. In a fresh desk a
        // conference with two members takes 1, 2 and 3, so the next conference is 4 unless a
        // record came between.
        const int64_t id = nextId_++;
        member["id"] = id;
        member["conId"] = conId;
        member["status"] = kBeingCalled;
        member["createTime"] = Clock::current()->wallMillis();
        conference.members[id] = std::move(member);
    }
}

std::vector<ServiceReply> ConferenceDesk::create(const nlohmann::json& body, const std::string& account) {
    const auto given = body.find("audioCon");
    nlohmann::json conferenceBody = given != body.end() && given->is_object() ? *given : nlohmann::json::object();
    // Taken out before the body is stored, as members are kept in their own map; invite() then
    // gives them ids.
    const nlohmann::json members = conferenceBody.value("conMemberList", nlohmann::json::array());
    conferenceBody.erase("conMemberList");
    const int64_t id = nextId_++;
    conferenceBody["id"] = id;
    conferenceBody["conNo"] = std::to_string(800000 + id);
    conferenceBody["status"] = kRunning;
    conferenceBody["creatorLoginName"] = account;
    conferenceBody["createTime"] = Clock::current()->wallMillis();
    // A conference started at once (no reserved time) starts now.
    if (DeskReply::integer(conferenceBody, "startTime").value_or(0) <= 0) conferenceBody["startTime"] = conferenceBody["createTime"];
    Conference& conference = conferences_[id];
    // Must come before invite(), which reads the conference id from the stored body.
    conference.body = std::move(conferenceBody);
    invite(conference, members);
    return DeskReply::success({{"audioCon", bodyOf(conference)}});
}

void ConferenceDesk::recordParticipation(Conference& conference, int64_t memberId) {
    // at() throws for an unknown id; both callers pass one they have just found in the map.
    const nlohmann::json& member = conference.members.at(memberId);
    conference.records.push_back({{"id", nextId_++},
                                  {"conId", conference.body["id"]},
                                  {"memberId", memberId},
                                  {"name", member.value("name", "")},
                                  {"phoneNumber", member.value("phoneNumber", "")},
                                  {"endTime", Clock::current()->wallMillis()}});
}

std::vector<ServiceReply> ConferenceDesk::controlMember(Conference& conference, const nlohmann::json& body) {
    // A missing memberId reads as 0, which matches nobody since ids start at 1.
    const auto found = conference.members.find(DeskReply::integer(body, "memberId").value_or(0));
    if (found == conference.members.end()) return DeskReply::notFound();
    const auto event = controlEvents().find(body.value("opcode", ""));
    // An unknown opcode is answered with success and changes nothing.
    if (event != controlEvents().end()) {
        apply(found->second, event->second);
        service_.pushToAllAfterAnswers(kNotifyMemberEvent, {{"conId", conference.body["id"]},
                                                            {"memberId", found->first},
                                                            {"event", event->second}});
        if (event->first == "kick" || event->first == "hangup") recordParticipation(conference, found->first);
    }
    return DeskReply::success();
}

std::vector<ServiceReply> ConferenceDesk::handle(uint32_t command, const nlohmann::json& body,
                                                  const std::string& account) {
    std::lock_guard lock(mutex_);
    if (command == kCreateConference) return create(body, account);
    if (command == kList || command == kPreList) {
        const auto group = DeskReply::integer(body, "qunId");
        // The page: older than "conId" (0: from the newest), at most "count" (0: all).
        const int64_t before = command == kPreList ? DeskReply::integer(body, "conId").value_or(0) : 0;
        const int64_t count = command == kPreList ? DeskReply::integer(body, "count").value_or(0) : 0;
        nlohmann::json list = nlohmann::json::array();
        // Walks from the highest id down, so the newest come first. With conferences 1, 4 and 9, a
        // 15107 request with conId 9 and count 1 answers 4. Other groups are skipped before the
        // count is tested, so they take no room on the page.
        for (auto it = conferences_.rbegin(); it != conferences_.rend(); ++it) {
            if (group && it->second.body.value("qunId", int64_t{0}) != *group) continue;
            if (before > 0 && it->first >= before) continue;
            if (count > 0 && static_cast<int64_t>(list.size()) >= count) break;
            list.push_back(bodyOf(it->second));
        }
        return DeskReply::success({{"audioConList", std::move(list)}});
    }
    const auto found = conferences_.find(DeskReply::integer(body, "conId").value_or(0));
    if (found == conferences_.end()) return DeskReply::notFound();
    Conference& conference = found->second;
    switch (command) {
    case kById:
        return DeskReply::success({{"audioCon", bodyOf(conference)}});
    case kInvite:
        invite(conference, body.value("conMemberList", nlohmann::json::array()));
        // Answers the whole member list, with those invited earlier too.
        return DeskReply::success({{"conMemberList", bodyOf(conference)["conMemberList"]}});
    case kControl:
        if (body.value("opcode", "") == "end") {
            conference.body["status"] = kEnded;
            // Whoever is still called or in the conference leaves it now.
            for (auto& [id, member] : conference.members) {
                const int64_t status = member.value("status", int64_t{0});
                // Members with another status, such as 1 after MemberLeave or 4 after
                // InviteFailure, get no record here; one removed by a control request already has
                // its own.
                if (status != kBeingCalled && status != kInConference) continue;
                apply(member, "MemberLeave");
                recordParticipation(conference, id);
            }
            service_.pushToAllAfterAnswers(kNotifyEvent, {{"conId", found->first}, {"event", "ConferenceEnd"}});
        }
        return DeskReply::success();
    case kMemberControl:
        return controlMember(conference, body);
    // Only 15108 gets here, as the other registered commands are handled above. A command added to
    // the constructor needs its own case, or it would be answered with the call records.
    default:
        return DeskReply::success({{"audioConRecordList", conference.records}});
    }
}

}  // namespace quenta::service

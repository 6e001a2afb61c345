#include "Core/Model/HVModelAudioConference.h"

#include <algorithm>

#include "Core/Model/HVModelLookups.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/RecordLists.h"

namespace quenta {

using JsonFields::Json;

namespace {

constexpr int64_t kInConference = 3;

}  // namespace

int HVModelAudioConference::numOfOnlineMember() const {
    const auto countOnline = [](const std::vector<std::shared_ptr<HVModelAudioConferenceMember>>& members) {
        return static_cast<int>(std::count_if(members.begin(), members.end(), [](const auto& member) {
            return member && member->status() == kInConference;
        }));
    };
    if (conMemberList) return countOnline(*conMemberList);
    if (!conId) return 0;
    return countOnline(HVModelLookups::current()->getConferenceMembersbyConId(*conId));
}

Json HVModelAudioConference::packJsonData() const {
    using JsonFields::putIfPresent;
    Json body = Json::object();
    putIfPresent(body, "id", conId);
    putIfPresent(body, "conNo", conNo);
    putIfPresent(body, "title", title);
    putIfPresent(body, "status", status);
    putIfPresent(body, "type", type);
    putIfPresent(body, "qunId", qunId);
    putIfPresent(body, "payAccount", payAccount);
    putIfPresent(body, "createTime", createTime);
    putIfPresent(body, "duration", duration);
    putIfPresent(body, "elapse", elapse);
    putIfPresent(body, "memberCount", memberCount);
    putIfPresent(body, "moderatorCount", moderatorCount);
    putIfPresent(body, "startTime", startTime);
    putIfPresent(body, "volume", volume);
    putIfPresent(body, "locked", locked);
    putIfPresent(body, "recording", recording);
    putIfPresent(body, "waitingMusic", waitingMusic);
    putIfPresent(body, "autoInvite", autoInvite);
    putIfPresent(body, "creatorLoginName", creatorLoginName);
    putIfPresent(body, "memberPassword", memberPassword);
    putIfPresent(body, "moderatorPassword", moderatorPassword);
    putIfPresent(body, "accessNumber", accessNumber);
    body["conMemberList"] = conMemberList ? RecordLists::pack(*conMemberList) : Json::array();
    putIfPresent(body, "memberDTMF", memberDTMF);
    putIfPresent(body, "moderatorDTMF", moderatorDTMF);
    return body;
}

void HVModelAudioConference::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    conId = JsonFields::int64(body, "id");
    conNo = JsonFields::text(body, "conNo");
    title = JsonFields::text(body, "title");
    status = JsonFields::int64(body, "status");
    type = JsonFields::int64(body, "type");
    qunId = JsonFields::int64(body, "qunId");
    payAccount = JsonFields::text(body, "payAccount");
    createTime = JsonFields::int64(body, "createTime");
    duration = JsonFields::int64(body, "duration");
    elapse = JsonFields::int64(body, "elapse");
    memberCount = JsonFields::int64(body, "memberCount");
    moderatorCount = JsonFields::int64(body, "moderatorCount");
    startTime = JsonFields::int64(body, "startTime");
    volume = JsonFields::int64(body, "volume");
    locked = JsonFields::int64(body, "locked");
    recording = JsonFields::int64(body, "recording");
    waitingMusic = JsonFields::int64(body, "waitingMusic");
    autoInvite = JsonFields::int64(body, "autoInvite");
    creatorLoginName = JsonFields::text(body, "creatorLoginName");
    memberPassword = JsonFields::text(body, "memberPassword");
    moderatorPassword = JsonFields::text(body, "moderatorPassword");
    accessNumber = JsonFields::text(body, "accessNumber");
    conMemberList = RecordLists::parse<HVModelAudioConferenceMember>(body, "conMemberList");
    memberDTMF = JsonFields::text(body, "memberDTMF");
    moderatorDTMF = JsonFields::text(body, "moderatorDTMF");
}

bool HVModelAudioConference::isEqual(const HVModelAudioConference& other) const {
    return conId && conId == other.conId;
}

}  // namespace quenta

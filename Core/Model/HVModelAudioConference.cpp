/*
 * Carries a conference with its participants to and from JSON, counts those now taking part and
 * compares conferences by id. The participant list has three states that matter: unset, set but
 * empty, and filled. Only the unset one sends the count to the stored participants through
 * HVModelLookups; parseJsonData leaves the list set, so after a parse the count rests on the
 * received body.
 */
#include "Core/Model/HVModelAudioConference.h"

#include <algorithm>

#include "Core/Model/BodyFields.h"
#include "Core/Model/HVModelLookups.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Model/RecordLists.h"

namespace quenta {

using JsonFields::Json;

namespace {

constexpr int64_t kInConference = 3;

}  // namespace

int HVModelAudioConference::numOfOnlineMember() const {
    // Serves both sources of participants. A null entry is skipped, and a participant whose status
    // is unset is not counted, because an unset optional never equals 3. Statuses 3, 2, unset and
    // 3 give 2.
    const auto countOnline = [](const std::vector<std::shared_ptr<HVModelAudioConferenceMember>>& members) {
        return static_cast<int>(std::count_if(members.begin(), members.end(), [](const auto& member) {
            return member && member->status() == kInConference;
        }));
    };
    // A set but empty list answers 0 here without asking the store.
    if (conMemberList) return countOnline(*conMemberList);
    // Without an id there is nothing to look up, and the dereference below needs one.
    if (!conId) return 0;
    return countOnline(HVModelLookups::current()->getConferenceMembersbyConId(*conId));
}

Json HVModelAudioConference::packJsonData() const {
    Json body = Json::object();
    BodyFields::put(body, "id", conId);
    BodyFields::put(body, "conNo", conNo);
    BodyFields::put(body, "title", title);
    BodyFields::put(body, "status", status);
    BodyFields::put(body, "type", type);
    BodyFields::put(body, "qunId", qunId);
    BodyFields::put(body, "payAccount", payAccount);
    BodyFields::put(body, "createTime", createTime);
    BodyFields::put(body, "duration", duration);
    BodyFields::put(body, "elapse", elapse);
    BodyFields::put(body, "memberCount", memberCount);
    BodyFields::put(body, "moderatorCount", moderatorCount);
    BodyFields::put(body, "startTime", startTime);
    BodyFields::put(body, "volume", volume);
    BodyFields::put(body, "locked", locked);
    BodyFields::put(body, "recording", recording);
    BodyFields::put(body, "waitingMusic", waitingMusic);
    BodyFields::put(body, "autoInvite", autoInvite);
    BodyFields::put(body, "creatorLoginName", creatorLoginName);
    BodyFields::put(body, "memberPassword", memberPassword);
    BodyFields::put(body, "moderatorPassword", moderatorPassword);
    BodyFields::put(body, "accessNumber", accessNumber);
    // An unset list is written as an empty array, so the difference is lost on the way: after
    // packing and parsing, numOfOnlineMember() gives 0 where the original would have asked the
    // store.
    body["conMemberList"] = conMemberList ? RecordLists::pack(*conMemberList) : Json::array();
    BodyFields::put(body, "memberDTMF", memberDTMF);
    BodyFields::put(body, "moderatorDTMF", moderatorDTMF);
    return body;
}

void HVModelAudioConference::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    conId = JsonFields::int64(body, "id");
    conNo = JsonFields::text(body, "conNo");
    // `conId` is parsed first because the label callback reads it, with 0 standing in for a
    // missing id.
    title = ReceivedName::capped(JsonFields::text(body, "title"), "the title",
                                 [this] { return "conference " + std::to_string(conId.value_or(0)); });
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
    // Two unset optionals compare equal, so the first test is what keeps two conferences without
    // ids from counting as the same one.
    return conId && conId == other.conId;
}

}  // namespace quenta

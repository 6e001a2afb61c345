#include "Core/Model/HVModelAudioConferenceMember.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

using JsonFields::Json;

HVModelAudioConferenceMember::HVModelAudioConferenceMember(const HVModelUniversalContacterBase& source)
    : name_(source.name()), phoneNumber_(source.value()) {}

Json HVModelAudioConferenceMember::packJsonData() const {
    using JsonFields::putIfPresent;
    Json body = Json::object();
    putIfPresent(body, "id", memberId_);
    putIfPresent(body, "conId", conId_);
    putIfPresent(body, "confNo", confNo_);
    putIfPresent(body, "name", name_);
    putIfPresent(body, "phoneNumber", phoneNumber_);
    putIfPresent(body, "onlineDuration", onlineDuration_);
    putIfPresent(body, "muteStatus", muteStatus_);
    putIfPresent(body, "speakDuration", speakDuration_);
    putIfPresent(body, "moderator", moderator_);
    putIfPresent(body, "invite", invite_);
    putIfPresent(body, "hangs", hangs_);
    putIfPresent(body, "sound", sound_);
    putIfPresent(body, "waitingMusic", waitingMusic_);
    putIfPresent(body, "status", status_);
    putIfPresent(body, "createTime", createTime_);
    return body;
}

void HVModelAudioConferenceMember::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    memberId_ = JsonFields::int64(body, "id");
    conId_ = JsonFields::int64(body, "conId");
    confNo_ = JsonFields::text(body, "confNo");
    name_ = JsonFields::text(body, "name");
    phoneNumber_ = JsonFields::text(body, "phoneNumber");
    onlineDuration_ = JsonFields::int64(body, "onlineDuration");
    muteStatus_ = JsonFields::int64(body, "muteStatus");
    speakDuration_ = JsonFields::int64(body, "speakDuration");
    moderator_ = JsonFields::int64(body, "moderator");
    invite_ = JsonFields::int64(body, "invite");
    hangs_ = JsonFields::int64(body, "hangs");
    sound_ = JsonFields::int64(body, "sound");
    waitingMusic_ = JsonFields::int64(body, "waitingMusic");
    status_ = JsonFields::int64(body, "status");
    createTime_ = JsonFields::int64(body, "createTime");
}

bool HVModelAudioConferenceMember::isEqual(const HVModelAudioConferenceMember& other) const {
    return memberId_ && memberId_ == other.memberId_;
}

}  // namespace quenta

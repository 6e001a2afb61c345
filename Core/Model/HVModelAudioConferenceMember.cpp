/*
 * Holds the conversions of a conference participant: from any contact-like record, to JSON and
 * back from it. The number to dial and the inherited `value` are one field, so whatever sets
 * `phoneNumber` also changes what value() returns. Identity rests on the member id alone, not on
 * the name or the number.
 */
#include "Core/Model/HVModelAudioConferenceMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

using JsonFields::Json;

// Only the name and the number are taken, through the virtual getters; the ids, status and create
// time stay unset even when the source has them, so packing the new participant writes just "name"
// and "phoneNumber".
HVModelAudioConferenceMember::HVModelAudioConferenceMember(const HVModelUniversalContacterBase& source)
    : name_(source.name()), phoneNumber_(source.value()) {}

Json HVModelAudioConferenceMember::packJsonData() const {
    Json body = Json::object();
    BodyFields::put(body, "id", memberId_);
    BodyFields::put(body, "conId", conId_);
    BodyFields::put(body, "confNo", confNo_);
    BodyFields::put(body, "name", name_);
    BodyFields::put(body, "phoneNumber", phoneNumber_);
    BodyFields::put(body, "onlineDuration", onlineDuration_);
    BodyFields::put(body, "muteStatus", muteStatus_);
    BodyFields::put(body, "speakDuration", speakDuration_);
    BodyFields::put(body, "moderator", moderator_);
    BodyFields::put(body, "invite", invite_);
    BodyFields::put(body, "hangs", hangs_);
    BodyFields::put(body, "sound", sound_);
    BodyFields::put(body, "waitingMusic", waitingMusic_);
    BodyFields::put(body, "status", status_);
    BodyFields::put(body, "createTime", createTime_);
    return body;
}

void HVModelAudioConferenceMember::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    memberId_ = JsonFields::int64(body, "id");
    conId_ = JsonFields::int64(body, "conId");
    confNo_ = JsonFields::text(body, "confNo");
    // The label callback reads `memberId_`, hence the id is parsed before the name.
    name_ = ReceivedName::capped(JsonFields::text(body, "name"), "the name",
                                 [this] { return "conference member " + std::to_string(memberId_.value_or(0)); });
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
    // Unset ids would compare equal to each other, so an id must be present first; participants
    // built from contacts have none and do not even equal themselves.
    return memberId_ && memberId_ == other.memberId_;
}

}  // namespace quenta

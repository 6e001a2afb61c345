#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelUniversalContacterBase.h"

namespace quenta {

// One participant of a telephone conference.
class HVModelAudioConferenceMember : public HVModelUniversalContacterBase {
public:
    HVModelAudioConferenceMember() = default;
    // A participant with the name and, as the number to dial, the `value` of any contact-like
    // record. To convert another participant, pass it as the base class: a participant argument
    // picks the copy constructor.
    explicit HVModelAudioConferenceMember(const HVModelUniversalContacterBase& source);

    const Number& memberId() const { return memberId_; }
    void setMemberId(Number memberId) { memberId_ = memberId; }
    const Number& conId() const { return conId_; }
    void setConId(Number conId) { conId_ = conId; }
    const Text& confNo() const { return confNo_; }  // the conference's number on the bridge
    void setConfNo(Text confNo) { confNo_ = std::move(confNo); }
    const Text& phoneNumber() const { return phoneNumber_; }  // the number dialled; its `value`
    void setPhoneNumber(Text phoneNumber) { phoneNumber_ = std::move(phoneNumber); }
    const Number& onlineDuration() const { return onlineDuration_; }
    void setOnlineDuration(Number onlineDuration) { onlineDuration_ = onlineDuration; }
    const Number& muteStatus() const { return muteStatus_; }
    void setMuteStatus(Number muteStatus) { muteStatus_ = muteStatus; }
    const Number& speakDuration() const { return speakDuration_; }
    void setSpeakDuration(Number speakDuration) { speakDuration_ = speakDuration; }
    const Number& moderator() const { return moderator_; }  // 1 a moderator
    void setModerator(Number moderator) { moderator_ = moderator; }
    const Number& invite() const { return invite_; }
    void setInvite(Number invite) { invite_ = invite; }
    const Number& hangs() const { return hangs_; }
    void setHangs(Number hangs) { hangs_ = hangs; }
    const Number& sound() const { return sound_; }
    void setSound(Number sound) { sound_ = sound; }
    const Number& waitingMusic() const { return waitingMusic_; }
    void setWaitingMusic(Number waitingMusic) { waitingMusic_ = waitingMusic; }

    Text name() const override { return name_; }
    void setName(Text name) override { name_ = std::move(name); }
    Text value() const override { return phoneNumber_; }
    void setValue(Text value) override { phoneNumber_ = std::move(value); }
    // 0 and 1 offline, 2 being called, 3 in the conference, 4 call failed, 5 hanging up.
    Number status() const override { return status_; }
    void setStatus(Number status) override { status_ = status; }
    Number createTime() const override { return createTime_; }
    void setCreateTime(Number createTime) override { createTime_ = createTime; }

    // Every key whose field is set.
    nlohmann::json packJsonData() const;
    // Every field from its key, absent when the key is; an argument that is not a JSON object
    // changes nothing.
    void parseJsonData(const nlohmann::json& body);

    // The same participant: equal `memberId`s (absent ids equal nothing).
    bool isEqual(const HVModelAudioConferenceMember& other) const;

private:
    Number memberId_;
    Number conId_;
    Text confNo_;
    Text name_;
    Text phoneNumber_;
    Number onlineDuration_;
    Number muteStatus_;
    Number speakDuration_;
    Number moderator_;
    Number invite_;
    Number hangs_;
    Number sound_;
    Number waitingMusic_;
    Number status_;
    Number createTime_;
};

}  // namespace quenta

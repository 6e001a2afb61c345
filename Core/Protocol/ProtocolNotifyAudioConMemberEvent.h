/*
 * Carries one conference member event between the push parser and its consumer. The fields stay
 * optional, so a consumer has to check each one before using it, and the event arrives as plain
 * text to be matched against the names declared here.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// Push 15202: an event of one member of a conference.
class ProtocolNotifyAudioConMemberEvent : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15202;
    // The events the conference business manager applies.
    static constexpr const char* kInviteCalling = "InviteCalling";
    // These are C strings: compare them with the std::string held in `event`, because == between
    // two char pointers would compare addresses instead of text.
    static constexpr const char* kInviteSuccess = "InviteSuccess";
    static constexpr const char* kInviteFailure = "InviteFailure";
    static constexpr const char* kInviteCancel = "InviteCancel";
    static constexpr const char* kMemberEnter = "MemberEnter";
    static constexpr const char* kMemberLeave = "MemberLeave";
    static constexpr const char* kMemberKicked = "MemberKicked";
    static constexpr const char* kMemberTalking = "MemberTalking";
    static constexpr const char* kMemberSilence = "MemberSilence";
    static constexpr const char* kMemberMuted = "MemberMuted";
    static constexpr const char* kMemberUnMuted = "MemberUnMuted";
    static constexpr const char* kMemberHandsUp = "MemberHandsUp";
    static constexpr const char* kMemberHandsDown = "MemberHandsDown";
    static constexpr const char* kMemberAdmin = "MemberAdmin";
    static constexpr const char* kMemberNotAdmin = "MemberNotAdmin";

    ProtocolNotifyAudioConMemberEvent();

    // Empty when the push lacked it, which keeps a missing id apart from an id of 0.
    std::optional<int64_t> conId;
    std::optional<int64_t> memberId;
    std::optional<std::string> name;
    std::optional<std::string> phoneNumber;
    // Stored as received, without a check against the names above, so a consumer must expect a
    // text that matches none of them.
    std::optional<std::string> event;

    // The acknowledgement {"sessionId", "stateCode", "stateDesc"}; pushes are not answered.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

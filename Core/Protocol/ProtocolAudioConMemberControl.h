#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 15106: controls one member of a conference. The reply is the state only.
class ProtocolAudioConMemberControl : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15106;
    // The operations. After kKick or kHangup succeeds the member is marked as hanging up.
    static constexpr const char* kKick = "kick";
    static constexpr const char* kHangup = "hangup";
    static constexpr const char* kMute = "mute";
    static constexpr const char* kUnmute = "unmute";
    static constexpr const char* kHandsUp = "handsUp";
    static constexpr const char* kHandsDown = "handsDown";
    static constexpr const char* kMusicOnHold = "musicOnHold";
    static constexpr const char* kStopMusicOnHold = "stopMusicOnHold";
    static constexpr const char* kVolumeUp = "volumeUp";
    static constexpr const char* kVolumeDown = "volumeDown";
    static constexpr const char* kSpeakerUp = "speakerUp";
    static constexpr const char* kSpeakerDown = "speakerDown";
    static constexpr const char* kSetAdmin = "setAdmin";
    static constexpr const char* kUnsetAdmin = "unsetAdmin";

    ProtocolAudioConMemberControl();

    std::optional<int64_t> conId;
    std::optional<int64_t> memberId;
    std::optional<std::string> opcode;

    // {"sessionId", "conId", "memberId", "opcode"}, each when set.
    void pack() override;
};

}  // namespace quenta

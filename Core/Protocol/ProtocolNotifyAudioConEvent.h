#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// Push 15201: an event of a whole conference.
class ProtocolNotifyAudioConEvent : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15201;
    // The events the conference business manager applies.
    static constexpr const char* kConferenceStatus = "ConferenceStatus";
    static constexpr const char* kConferenceCreate = "ConferenceCreate";
    static constexpr const char* kConferenceDestroy = "ConferenceDestroy";
    static constexpr const char* kConferenceRunning = "ConferenceRunning";
    static constexpr const char* kConferenceStopped = "ConferenceStopped";
    static constexpr const char* kConferenceVolume = "ConferenceVolume";
    static constexpr const char* kConferenceExtend = "ConferenceExtend";

    ProtocolNotifyAudioConEvent();

    std::optional<int64_t> conId;
    std::optional<std::string> event;

    // The acknowledgement {"sessionId", "stateCode", "stateDesc"}; pushes are not answered.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta

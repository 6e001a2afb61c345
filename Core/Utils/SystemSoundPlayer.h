#pragma once

#include <cstdint>
#include <string>

namespace quenta {

// The platform's short system sounds, as the settings store uses them for a new message. The
// platform layer registers one with HVSettings::setSystemSoundPlayer; without one nothing sounds.
class SystemSoundPlayer {
public:
    // The sound identifier that makes the device vibrate.
    static constexpr uint32_t kVibrate = 4095;

    virtual ~SystemSoundPlayer() = default;

    // A sound made from the named resource of the application (e.g. "message", "wav"); 0 when
    // there is no such resource.
    virtual uint32_t createSystemSound(const std::string& resourceName, const std::string& extension) = 0;
    virtual void playSystemSound(uint32_t soundId) = 0;
};

}  // namespace quenta

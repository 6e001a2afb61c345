#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/Media/AudioSink.h"
#include "Platform/Media/PcmSound.h"

namespace quenta {

class SoundPlayer;

struct SoundPlayerDelegate {
    std::function<void(SoundPlayer&, bool successfully)> didFinishPlaying;
};

// Plays one sound file, a 16-bit PCM WAV, on the default output device (AudioDevices). The sound
// is read when the player is made, so the file may go at once. Playing ends after the sound's
// length, timed on the main run loop (the manual clock in tests), and the delegate hears it.
// Main thread only.
class SoundPlayer : public std::enable_shared_from_this<SoundPlayer> {
public:
    // Null when the file is missing or no WAV this player reads.
    static std::shared_ptr<SoundPlayer> create(const std::filesystem::path& file);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts from the beginning; false, with the reason in `failure`, when there is no output
    // device or it refuses the sound.
    bool play(std::string& failure);
    void stop();
    bool isPlaying() const { return sink_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    const PcmSound& sound() const { return sound_; }
    void setDelegate(std::weak_ptr<SoundPlayerDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    SoundPlayer(std::filesystem::path file, PcmSound sound);
    void finish();

    const std::filesystem::path file_;
    const PcmSound sound_;
    std::shared_ptr<AudioSink> sink_;
    TimerId endTimer_ = 0;
    std::weak_ptr<SoundPlayerDelegate> delegate_;
};

}  // namespace quenta

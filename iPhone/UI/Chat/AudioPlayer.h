#pragma once

#include <filesystem>
#include <memory>

#include "Platform/Media/SoundPlayer.h"
#include "Platform/UIKit/UIImageView.h"

namespace quenta {

// The one voice-message player of the application. A tap on a voice control plays its file (or
// stops it when it is the one playing), animates that control's icon and marks the file played;
// the proximity sensor switches between the loudspeaker and the earpiece while it plays. A voice
// file is decoded into a WAV beside it first, and the WAV is deleted once the player holds the
// sound. When nothing can be played (no sound output device, a file that cannot be decoded) the
// person is told on screen and on standard error, and nothing animates or is marked played.
// Main thread only.
class AudioPlayer {
public:
    static constexpr const char* kEarpieceToast = "听筒模式";
    static constexpr const char* kLoudspeakerToast = "扬声器模式";
    static constexpr const char* kNoOutputToast = "没有可用的声音输出设备，无法播放语音";
    static constexpr const char* kUnplayableToast = "无法播放这条语音";
    static constexpr double kAnimationSeconds = 1.0;

    static std::shared_ptr<AudioPlayer> getInstance();
    static void resetInstance();  // tests
    ~AudioPlayer();

    // Plays the voice file with `icon` animated, or stops it when it is the one playing. True when
    // it now plays.
    bool togglePlaySound(const std::filesystem::path& voiceFile, const std::shared_ptr<UIImageView>& icon);
    void stopPlay();
    bool isFilePlaying(const std::filesystem::path& voiceFile) const;
    bool noPlaying() const { return player_ == nullptr; }
    // A control showing its state: its icon animates exactly when its file is the one playing.
    void checkPlaying(const std::filesystem::path& voiceFile, const std::shared_ptr<UIImageView>& icon);
    // A control going away: the playing animation forgets its icon.
    void deattachView(const UIImageView* icon);
    static void showPlaying(UIImageView* icon);
    static void showStop(UIImageView* icon);
    // The proximity sensor changed: earpiece near the ear, loudspeaker otherwise.
    void sensorStateChange();

    const std::filesystem::path& currentSoundFile() const { return currentSoundFile_; }

private:
    AudioPlayer();
    void tellFailure(const std::string& toast, const std::string& reason) const;

    std::shared_ptr<SoundPlayer> player_;
    std::shared_ptr<SoundPlayerDelegate> answers_ = std::make_shared<SoundPlayerDelegate>();
    std::weak_ptr<UIImageView> fileIcon_;
    std::filesystem::path currentSoundFile_;
};

}  // namespace quenta

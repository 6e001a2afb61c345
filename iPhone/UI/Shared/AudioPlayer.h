#pragma once

#include <filesystem>
#include <memory>
#include <set>

#include "Platform/Media/SoundPlayer.h"
#include "Platform/UIKit/UIImageView.h"

namespace quenta {

// The one voice-message player of the application. A tap on a voice control plays its file (or
// stops it when it is the one playing), animates that control's icon and marks the file played;
// the proximity sensor switches between the loudspeaker and the earpiece while it plays. A voice
// file is decoded into a WAV beside it first, on the global queue, so a long or hostile file never
// holds up the main loop; it plays once decoded, unless it was tapped again or another one was
// tapped meanwhile. Each start and end of a decoding is posted (kDecodingDidChangeNotification,
// the voice file's path as object) for the controls to show it. The WAV is deleted once the player
// holds the sound. When nothing can be played (no sound output device, a file that cannot be
// decoded) the person is told on screen and on standard error, and nothing animates or is marked
// played; a file found undecodable is remembered, so a later tap tells it without decoding again.
// Main thread only.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    static constexpr const char* kEarpieceToast = "听筒模式";
    static constexpr const char* kLoudspeakerToast = "扬声器模式";
    static constexpr const char* kNoOutputToast = "没有可用的声音输出设备，无法播放语音";
    static constexpr const char* kUnplayableToast = "无法播放这条语音";
    static constexpr double kAnimationSeconds = 1.0;
    static constexpr const char* kDecodingDidChangeNotification = "AudioPlayerDecodingDidChange";

    static std::shared_ptr<AudioPlayer> getInstance();
    // Stops a playback and forgets the player (tests).
    static void resetInstance();
    ~AudioPlayer();

    // Plays the voice file with `icon` animated (once decoded), or stops it when it is the one
    // playing or waiting for its decoding.
    void togglePlaySound(const std::filesystem::path& voiceFile, const std::shared_ptr<UIImageView>& icon);
    void stopPlay();
    bool isFilePlaying(const std::filesystem::path& voiceFile) const;
    // True from a tap that needs the file decoded until its decoding has come back.
    bool isDecoding(const std::filesystem::path& voiceFile) const { return decoding_.contains(voiceFile); }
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
    void decode(const std::filesystem::path& voiceFile);
    void decoded(const std::filesystem::path& voiceFile, bool converted);
    void play(const std::filesystem::path& voiceFile, const std::shared_ptr<UIImageView>& icon);
    void tellUndecodable(const std::filesystem::path& voiceFile) const;
    void tellFailure(const std::string& toast, const std::string& reason) const;
    static void postDecodingChange(const std::filesystem::path& voiceFile);

    std::shared_ptr<SoundPlayer> player_;
    std::shared_ptr<SoundPlayerDelegate> answers_ = std::make_shared<SoundPlayerDelegate>();
    std::weak_ptr<UIImageView> fileIcon_;
    std::filesystem::path currentSoundFile_;
    // The file tapped last, waiting for its decoding to play, and the icon to animate then.
    std::filesystem::path awaited_;
    std::weak_ptr<UIImageView> awaitedIcon_;
    std::set<std::filesystem::path> decoding_;
    std::set<std::filesystem::path> undecodable_;
};

}  // namespace quenta

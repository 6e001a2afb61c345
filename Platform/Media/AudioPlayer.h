#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace quenta {

class AudioPlayer;

struct AudioPlayerDelegate {
    std::function<void(AudioPlayer&, bool successfully)> didFinishPlaying;
};

// Plays one sound file. Made through create(), which uses the installed factory: the program
// installs one that really plays; until then, and in tests, a RecordingAudioPlayer stands in.
class AudioPlayer {
public:
    using Factory = std::function<std::shared_ptr<AudioPlayer>(const std::filesystem::path& file)>;

    explicit AudioPlayer(std::filesystem::path file) : file_(std::move(file)) {}
    virtual ~AudioPlayer() = default;

    // None when the file does not exist.
    static std::shared_ptr<AudioPlayer> create(const std::filesystem::path& file);
    // nullptr installs the recording stand-in again.
    static void installFactory(Factory factory);

    virtual bool play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    const std::filesystem::path& file() const { return file_; }
    void setDelegate(const std::shared_ptr<AudioPlayerDelegate>& delegate) { delegate_ = delegate; }

protected:
    void tellFinished(bool successfully);

private:
    std::filesystem::path file_;
    std::weak_ptr<AudioPlayerDelegate> delegate_;
};

// Plays nothing: keeps which files were played, and reaches the end when a test says so.
class RecordingAudioPlayer : public AudioPlayer {
public:
    using AudioPlayer::AudioPlayer;

    bool play() override;
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    // The sound reaches its end: the delegate hears a successful finish.
    void finishPlaying();

    static std::vector<std::filesystem::path> playedFiles();
    static void forgetPlayedFiles();

private:
    bool playing_ = false;
};

}  // namespace quenta

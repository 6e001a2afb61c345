/*
 * Creates players through a replaceable factory, falling back to one that only records what it was
 * asked to play. The factory and the list of played files are shared by the whole process under
 * one mutex.
 */
#include "Platform/Media/AudioPlayer.h"

#include <mutex>
#include <system_error>

namespace quenta {

namespace {
std::mutex mutex;
AudioPlayer::Factory& installed() {
    static AudioPlayer::Factory factory;
    return factory;
}
std::vector<std::filesystem::path>& played() {
    static std::vector<std::filesystem::path> files;
    return files;
}
}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::create(const std::filesystem::path& file) {
    std::error_code failure;
    // With an error code given, a path that cannot be examined counts as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, failure)) return nullptr;
    Factory factory;
    {
        std::lock_guard lock(mutex);
        factory = installed();
    }
    // Called without the lock, so the factory may itself install another or play a recording
    // player.
    if (factory) return factory(file);
    return std::make_shared<RecordingAudioPlayer>(file);
}

void AudioPlayer::installFactory(Factory factory) {
    std::lock_guard lock(mutex);
    installed() = std::move(factory);
}

void AudioPlayer::tellFinished(bool successfully) {
    if (const auto listener = delegate_.lock(); listener && listener->didFinishPlaying)
        listener->didFinishPlaying(*this, successfully);
}

bool RecordingAudioPlayer::play() {
    playing_ = true;
    std::lock_guard lock(mutex);
    played().push_back(file());
    return true;
}

void RecordingAudioPlayer::finishPlaying() {
    // Each play() is reported at most once, and not after stop(). The flag falls before the
    // delegate is told, so the delegate may call play() again.
    if (!playing_) return;
    playing_ = false;
    tellFinished(true);
}

std::vector<std::filesystem::path> RecordingAudioPlayer::playedFiles() {
    std::lock_guard lock(mutex);
    return played();
}

void RecordingAudioPlayer::forgetPlayedFiles() {
    std::lock_guard lock(mutex);
    played().clear();
}

}  // namespace quenta

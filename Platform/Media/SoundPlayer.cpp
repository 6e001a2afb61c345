/*
 * Reads a WAV file into memory, plays it on the default sink and tells a delegate when it ends.
 * The sink signals no end, so play() arms a main-loop timer for the sound's length, and finish()
 * runs when that fires. A stop() before then cancels the timer, and the delegate hears nothing.
 */
#include "Platform/Media/SoundPlayer.h"

#include <chrono>
#include <utility>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioDevices.h"
#include "Platform/Media/WavFile.h"

namespace quenta {

std::shared_ptr<SoundPlayer> SoundPlayer::create(const std::filesystem::path& file) {
    auto sound = WavFile::read(file);
    if (!sound) return nullptr;
    return std::shared_ptr<SoundPlayer>(new SoundPlayer(file, std::move(*sound)));
}

SoundPlayer::SoundPlayer(std::filesystem::path file, PcmSound sound) : file_(std::move(file)), sound_(std::move(sound)) {}

SoundPlayer::~SoundPlayer() { stop(); }

bool SoundPlayer::play(std::string& failure) {
    // An earlier playback's timer would otherwise end the new one too soon.
    stop();
    auto sink = AudioDevices::defaultSink();
    if (!sink) {
        failure = "no sound output device";
        return false;
    }
    if (!sink->start(sound_, failure)) return false;
    sink_ = std::move(sink);
    const auto length = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(sound_.seconds()));
    std::weak_ptr<SoundPlayer> weak = weak_from_this();
    endTimer_ = RunLoop::main().postAfter(length, [weak] {
        // The weak pointer lets a dropped player go before its timer; the locked one keeps it
        // alive through the delegate's call.
        if (const auto player = weak.lock()) player->finish();
    });
    return true;
}

void SoundPlayer::stop() {
    if (endTimer_ != 0) RunLoop::main().cancel(endTimer_);
    endTimer_ = 0;
    if (const auto sink = std::exchange(sink_, nullptr)) sink->stop();
}

void SoundPlayer::finish() {
    // This timer has fired, so stop() has none to cancel.
    endTimer_ = 0;
    stop();
    if (const auto listener = delegate_.lock(); listener && listener->didFinishPlaying) listener->didFinishPlaying(*this, true);
}

}  // namespace quenta

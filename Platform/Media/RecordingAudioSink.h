#pragma once

#include <vector>

#include "Platform/Media/AudioSink.h"

namespace quenta {

// An output device for tests: keeps every sound it was given to play.
class RecordingAudioSink : public AudioSink {
public:
    bool start(const PcmSound& sound, std::string& failure) override;
    void stop() override { playing_ = false; }

    bool isPlaying() const { return playing_; }
    const std::vector<PcmSound>& played() const { return played_; }

private:
    bool playing_ = false;
    std::vector<PcmSound> played_;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <span>

#include "Platform/Media/AudioSource.h"

namespace quenta {

// An input device for tests: records what the test says into it.
class ScriptedAudioSource : public AudioSource {
public:
    bool start(uint32_t sampleRate, SamplesHandler handler, std::string& failure) override;
    void stop() override;

    bool isRecording() const { return static_cast<bool>(handler_); }
    // The rate the recording asked for; 0 before any.
    uint32_t sampleRate() const { return sampleRate_; }
    // Samples arriving from the microphone; ignored while not recording.
    void speak(std::span<const int16_t> samples);

private:
    SamplesHandler handler_;
    uint32_t sampleRate_ = 0;
};

}  // namespace quenta

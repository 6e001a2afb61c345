#pragma once

#include <string>

#include "Platform/Media/PcmSound.h"

namespace quenta {

// A sound output device (the default output of the machine). Main thread only.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // Starts playing the sound from its start, replacing one still playing; false, with the
    // reason in `failure`, when the device cannot play it.
    virtual bool start(const PcmSound& sound, std::string& failure) = 0;
    virtual void stop() = 0;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace quenta {

// A sound input device (the default input of the machine), recording 16-bit mono samples at the
// rate each caller asks. Samples reach the handler on the main thread as they arrive.
class AudioSource {
public:
    using SamplesHandler = std::function<void(std::span<const int16_t> samples)>;

    virtual ~AudioSource() = default;

    // Starts recording; false, with the reason in `failure`, when the device cannot record.
    virtual bool start(uint32_t sampleRate, SamplesHandler handler, std::string& failure) = 0;
    virtual void stop() = 0;
};

}  // namespace quenta

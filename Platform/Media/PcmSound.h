#pragma once

#include <cstdint>
#include <vector>

namespace quenta {

// Sound as 16-bit signed samples, the channels interleaved.
struct PcmSound {
    uint32_t sampleRate = 0;
    uint16_t channels = 1;
    std::vector<int16_t> samples;

    double seconds() const {
        return sampleRate == 0 || channels == 0 ? 0 : double(samples.size()) / channels / sampleRate;
    }
};

}  // namespace quenta

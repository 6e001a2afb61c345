#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "Platform/Media/AudioSource.h"
#include "iPhone/UI/Shared/PcmWavWriter.h"

namespace quenta {

// Records the default input device into a WAVE file: 16-bit mono samples at 8000 Hz, written as
// they arrive. Main thread only.
class AQRecorder {
public:
    static constexpr uint32_t kSampleRate = 8000;

    ~AQRecorder();

    // Starts recording into the file (replaced when it exists); the reason when it cannot.
    std::optional<std::string> startRecord(const std::filesystem::path& file);
    void stopRecord();
    bool isRunning() const { return source_ != nullptr; }
    // Samples written so far (one packet each).
    int64_t recordPacket() const { return recordPacket_; }

private:
    std::shared_ptr<AudioSource> source_;
    std::unique_ptr<PcmWavWriter> file_;
    int64_t recordPacket_ = 0;
};

}  // namespace quenta

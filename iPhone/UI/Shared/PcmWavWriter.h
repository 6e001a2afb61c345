#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace quenta {

// Writes a PCM WAV file with the usual 44-byte header: the header with a data length of 0 when
// made, the samples as they are appended, and the header again with the final length when
// destroyed. When the file cannot be created every call does nothing.
class PcmWavWriter {
public:
    static constexpr size_t kHeaderBytes = 44;

    PcmWavWriter(const std::filesystem::path& path, uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels);
    ~PcmWavWriter();
    PcmWavWriter(const PcmWavWriter&) = delete;
    PcmWavWriter& operator=(const PcmWavWriter&) = delete;

    bool isOpen() const { return file_.is_open(); }
    // 16-bit samples, written little-endian.
    void append(const int16_t* samples, size_t count);
    uint32_t dataLength() const { return dataLength_; }

private:
    void writeHeader();

    std::ofstream file_;
    uint32_t dataLength_ = 0;
    const uint32_t sampleRate_;
    const uint16_t bitsPerSample_;
    const uint16_t channels_;
};

}  // namespace quenta

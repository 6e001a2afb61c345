/*
 * Streams samples to a file behind a header whose two length fields are known only at the end. The
 * running byte count links the steps: append raises it, and the destructor writes the header again
 * from it.
 */
#include "iPhone/UI/Shared/PcmWavWriter.h"

#include <string>

#include "iPhone/UI/Shared/LittleEndian.h"

namespace quenta {

PcmWavWriter::PcmWavWriter(const std::filesystem::path& path, uint32_t sampleRate, uint16_t bitsPerSample,
                           uint16_t channels)
    : file_(path, std::ios::binary | std::ios::trunc), sampleRate_(sampleRate), bitsPerSample_(bitsPerSample),
      channels_(channels) {
    if (file_.is_open()) writeHeader();
}

PcmWavWriter::~PcmWavWriter() {
    if (!file_.is_open()) return;
    // The header has the same size both times, so rewriting it from offset 0 leaves the samples
    // untouched.
    file_.seekp(0);
    writeHeader();
}

void PcmWavWriter::append(const int16_t* samples, size_t count) {
    if (!file_.is_open()) return;
    std::string bytes;
    bytes.reserve(count * 2);
    for (size_t index = 0; index < count; ++index) LittleEndian::append16(bytes, static_cast<uint16_t>(samples[index]));
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    dataLength_ += static_cast<uint32_t>(bytes.size());
}

void PcmWavWriter::writeHeader() {
    // Bytes of one sample across all channels: 16 bits and 2 channels give 4, so at 8000 Hz the
    // byte rate below is 32000.
    const uint16_t blockSize = static_cast<uint16_t>(bitsPerSample_ / 8 * channels_);
    std::string header = "RIFF";
    // The RIFF length leaves out its own first 8 bytes: 44 - 8 = 36.
    LittleEndian::append32(header, dataLength_ + 36);
    header += "WAVEfmt ";
    // The format chunk's length, followed by format 1, which is PCM.
    LittleEndian::append32(header, 16);
    LittleEndian::append16(header, 1);
    LittleEndian::append16(header, channels_);
    LittleEndian::append32(header, sampleRate_);
    LittleEndian::append32(header, sampleRate_ * blockSize);
    LittleEndian::append16(header, blockSize);
    LittleEndian::append16(header, bitsPerSample_);
    header += "data";
    LittleEndian::append32(header, dataLength_);
    file_.write(header.data(), static_cast<std::streamsize>(header.size()));
}

}  // namespace quenta

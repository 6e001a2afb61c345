/*
 * Loads a whole WAV file and walks its chunks in order until the sample data. A "fmt " chunk fills
 * in the rate and channel count, and "data" then adds the samples and ends the walk. Other chunks
 * are skipped by their stated length, and running out of chunks gives nothing.
 */
#include "Platform/Media/WavFile.h"

#include <fstream>
#include <iterator>
#include <string>

namespace quenta::WavFile {

namespace {

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kMinFormatBytes = 16;
constexpr uint16_t kPcmFormat = 1;

uint32_t le32(const std::string& bytes, size_t at) {
    // Lowest byte first: 44 AC 00 00 gives 0xAC44, or 44100.
    return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
           (static_cast<uint8_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
}

uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

}  // namespace

std::optional<PcmSound> read(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < kRiffHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    std::optional<PcmSound> sound;
    size_t at = kRiffHeaderBytes;
    // A whole chunk header must fit, which also keeps `body` within the file, so the subtractions
    // from bytes.size() below cannot wrap.
    while (at + kChunkHeaderBytes <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const size_t length = le32(bytes, at + 4);
        const size_t body = at + kChunkHeaderBytes;
        if (id == "fmt ") {
            if (length < kMinFormatBytes || body + kMinFormatBytes > bytes.size()) return std::nullopt;
            if (le16(bytes, body) != kPcmFormat || le16(bytes, body + 14) != 16 || le16(bytes, body + 2) == 0) {
                return std::nullopt;
            }
            sound = PcmSound{le32(bytes, body + 4), le16(bytes, body + 2), {}};
        } else if (id == "data") {
            // Without a format chunk before it, the data has no rate or channel count.
            if (!sound) return std::nullopt;
            // A data length beyond the end of the file is cut to the bytes present.
            const size_t end = body + std::min(length, bytes.size() - body);
            // An odd last byte is dropped: 5 bytes give 2 samples.
            for (size_t sample = body; sample + 1 < end; sample += 2) sound->samples.push_back(static_cast<int16_t>(le16(bytes, sample)));
            return sound;
        }
        if (length > bytes.size() - body) return std::nullopt;
        at = body + length + (length % 2);  // chunks are padded to even lengths
    }
    return std::nullopt;
}

}  // namespace quenta::WavFile

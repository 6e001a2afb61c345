#include "iPhone/UI/Shared/AmrFiles.h"

#include <array>
#include <fstream>
#include <string>

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>
#include <opencore-amrwb/dec_if.h>

#include "iPhone/UI/Shared/AmrFrameReader.h"
#include "iPhone/UI/Shared/LittleEndian.h"
#include "iPhone/UI/Shared/PcmWavWriter.h"

namespace quenta::AmrFiles {

namespace {

constexpr size_t kNarrowBandSamples = 160;  // 20 ms at 8000 Hz
constexpr size_t kWideBandSamples = 320;    // 20 ms at 16 000 Hz
constexpr uint32_t kNarrowBandRate = 8000;
constexpr size_t kEncodedFrameBytes = 32;
constexpr int64_t kFrameMilliseconds = 1000 / kFramesPerSecond;

// Opens the voice file and checks its magic; the stream stands after it.
bool openAfterMagic(std::ifstream& in, const std::filesystem::path& path, AmrFormat format) {
    in.open(path, std::ios::binary);
    if (!in) return false;
    const std::string_view magic = AmrFrameReader::magic(format);
    std::string read(magic.size(), '\0');
    in.read(read.data(), static_cast<std::streamsize>(read.size()));
    return in.gcount() == static_cast<std::streamsize>(magic.size()) && read == magic;
}

// The 8000 Hz mono 16-bit header with a 20-byte format chunk (its last 4 bytes zero).
std::string narrowBandWavHeader(uint32_t dataLength) {
    std::string header = "RIFF";
    LittleEndian::append32(header, dataLength + 40);
    header += "WAVEfmt ";
    LittleEndian::append32(header, 20);
    LittleEndian::append16(header, 1);
    LittleEndian::append16(header, 1);
    LittleEndian::append32(header, kNarrowBandRate);
    LittleEndian::append32(header, kNarrowBandRate * 2);
    LittleEndian::append16(header, 2);
    LittleEndian::append16(header, 16);
    LittleEndian::append32(header, 0);
    header += "data";
    LittleEndian::append32(header, dataLength);
    return header;
}

void writeSamples(std::ostream& out, const std::array<int16_t, kNarrowBandSamples>& samples) {
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (const int16_t sample : samples) LittleEndian::append16(bytes, static_cast<uint16_t>(sample));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int64_t countFrames(const std::filesystem::path& path, AmrFormat format) {
    std::ifstream in;
    if (!openAfterMagic(in, path, format)) return 0;
    AmrFrameReader reader(in, format);
    reader.readFirstFrame();
    int64_t frames = 1;
    while (reader.readNextFrame()) ++frames;
    return frames;
}

}  // namespace

int64_t amrEncodePcmData(ByteView pcm, int rateKHz, const std::filesystem::path& amrPath) {
    if (rateKHz != 8 && rateKHz != 16) return 0;
    std::ofstream out(amrPath, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out.write(AmrFrameReader::kNarrowBandMagic.data(), static_cast<std::streamsize>(AmrFrameReader::kNarrowBandMagic.size()));

    const size_t stride = static_cast<size_t>(rateKHz / 8);
    const size_t frameBytes = stride * 2 * kNarrowBandSamples;
    void* encoder = Encoder_Interface_init(0);
    std::array<int16_t, kNarrowBandSamples> speech{};
    std::array<unsigned char, kEncodedFrameBytes * 2> encoded{};
    int64_t frames = 0;
    for (size_t start = 0; start + frameBytes <= pcm.size(); start += frameBytes) {
        for (size_t index = 0; index < kNarrowBandSamples; ++index) {
            speech[index] = LittleEndian::read16(pcm.data() + start + index * stride * 2);
        }
        const int length = Encoder_Interface_Encode(encoder, MR122, speech.data(), encoded.data(), 0);
        if (length > 0) out.write(reinterpret_cast<const char*>(encoded.data()), length);
        ++frames;
    }
    Encoder_Interface_exit(encoder);
    return out ? frames : 0;
}

int64_t amrDecodeToWavFile(const std::filesystem::path& amrPath, const std::filesystem::path& wavPath) {
    std::ifstream in;
    if (!openAfterMagic(in, amrPath, AmrFormat::narrowBand)) return 0;
    std::ofstream out(wavPath, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out << narrowBandWavHeader(0);

    void* decoder = Decoder_Interface_init();
    AmrFrameReader reader(in, AmrFormat::narrowBand);
    std::array<int16_t, kNarrowBandSamples> samples{};
    reader.readFirstFrame();
    int64_t frames = 0;
    do {
        Decoder_Interface_Decode(decoder, reader.frame().data(), samples.data(), 0);
        writeSamples(out, samples);
        ++frames;
    } while (frames < kMaxDecodedFrames && reader.readNextFrame());
    Decoder_Interface_exit(decoder);

    out.seekp(0);
    out << narrowBandWavHeader(static_cast<uint32_t>(frames * kNarrowBandSamples * 2));
    return frames;
}

int64_t decodeAmrWbFileToWav(const std::filesystem::path& amrPath, const std::filesystem::path& wavPath) {
    std::ifstream in;
    if (!openAfterMagic(in, amrPath, AmrFormat::wideBand)) return 0;
    PcmWavWriter writer(wavPath, 16000, 16, 1);
    if (!writer.isOpen()) return 0;

    void* decoder = D_IF_init();
    AmrFrameReader reader(in, AmrFormat::wideBand);
    std::array<int16_t, kWideBandSamples> samples{};
    reader.readFirstFrame();
    int64_t frames = 0;
    do {
        D_IF_decode(decoder, reader.frame().data(), samples.data(), 0);
        writer.append(samples.data(), samples.size());
        ++frames;
    } while (frames < kMaxDecodedFrames && reader.readNextFrame());
    D_IF_exit(decoder);
    return frames;
}

int64_t amrDurationSeconds(const std::filesystem::path& amrPath) {
    return countFrames(amrPath, AmrFormat::narrowBand) * kFrameMilliseconds / 1000;
}

int64_t amrWbFileSeconds(const std::filesystem::path& amrPath) {
    return countFrames(amrPath, AmrFormat::wideBand) * kFrameMilliseconds / 1000;
}

}  // namespace quenta::AmrFiles

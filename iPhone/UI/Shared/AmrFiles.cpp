/*
 * Converts voice files between raw PCM, WAV and AMR through the opencore-amr codecs, and measures
 * their length by counting frames. Encoding cuts the samples into blocks of 160 and appends each
 * encoded block after the AMR magic. Decoding checks the magic first, then lets AmrFrameReader
 * deliver frames, which the codec expands into samples for a WAV file. Inputs are checked before
 * the output is created, so a refused input leaves an existing output file untouched. Each
 * conversion owns its codec state and releases it after its loop; nothing is shared between calls.
 */
#include "iPhone/UI/Shared/AmrFiles.h"

#include <array>
#include <fstream>
#include <optional>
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
constexpr uint32_t kWideBandRate = 16000;
constexpr uint16_t kPcmFormat = 1;
constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kPcmFormatBytes = 16;
constexpr size_t kEncodedFrameBytes = 32;
// 1000 / 50 = 20 ms.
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

// The 48-byte mono 16-bit header with a 20-byte format chunk (its last 4 bytes zero).
std::string wavHeader48(uint32_t sampleRate, uint32_t dataLength) {
    std::string header = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 48 - 8 = 40 header bytes plus the data. With
    // 320 data bytes it is 360.
    LittleEndian::append32(header, dataLength + 40);
    header += "WAVEfmt ";
    LittleEndian::append32(header, 20);
    LittleEndian::append16(header, kPcmFormat);
    LittleEndian::append16(header, 1);
    LittleEndian::append32(header, sampleRate);
    // Bytes per second, at 2 bytes for each mono sample: 8000 Hz gives 16000. The block size of 2
    // and the 16 bits that follow must agree with it.
    LittleEndian::append32(header, sampleRate * 2);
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
    // Writing the bytes one sample at a time fixes their order in the file, whatever the byte
    // order of the machine.
    for (const int16_t sample : samples) LittleEndian::append16(bytes, static_cast<uint16_t>(sample));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

uint32_t readLittleEndian32(const char* bytes) {
    uint32_t value = 0;
    // Goes from the highest byte down: 40 01 00 00 (hex) becomes 0x140 = 320. The cast to uint8_t
    // keeps bytes from 0x80 up from being sign-extended where char is signed.
    for (int index = 3; index >= 0; --index) value = (value << 8) | static_cast<uint8_t>(bytes[index]);
    return value;
}

// Skips a WAV file's header chunk by chunk up to its "data" chunk: the data's byte count, with the
// stream at its first sample; nothing for a file that is not RIFF/WAVE, is not 16-bit mono PCM, or
// has no data chunk.
std::optional<uint32_t> amrSkipWavHeader(std::istream& in) {
    char riff[kRiffHeaderBytes];
    // Bytes 4 to 7 hold the RIFF size, which is not compared with the file's real length.
    if (!in.read(riff, sizeof riff) || std::string_view(riff, 4) != "RIFF" || std::string_view(riff + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    bool monoPcm16 = false;
    char chunk[kChunkHeaderBytes];
    while (in.read(chunk, sizeof chunk)) {
        const std::string_view id(chunk, 4);
        const uint32_t size = readLittleEndian32(chunk + 4);
        // The flag is still false if "data" comes before a suitable "fmt " chunk, so such a file
        // is refused as well.
        if (id == "data") return monoPcm16 ? std::optional<uint32_t>(size) : std::nullopt;
        if (id == "fmt " && size >= kPcmFormatBytes) {
            uint8_t format[kPcmFormatBytes];
            if (!in.read(reinterpret_cast<char*>(format), sizeof format)) return std::nullopt;
            // Offsets within the chunk: 0 is the format, 2 the channel count, 14 the bits per
            // sample. The sample rate at offset 4 is not looked at.
            monoPcm16 = LittleEndian::read16(format) == kPcmFormat && LittleEndian::read16(format + 2) == 1 &&
                        LittleEndian::read16(format + 14) == 16;
            // Skips what is left of a longer format chunk, plus the pad byte of an odd size: size
            // 18 skips 2 bytes, size 19 skips 3 + 1 = 4.
            in.seekg(static_cast<std::streamoff>(size - kPcmFormatBytes + (size & 1)), std::ios::cur);
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    return std::nullopt;
}

// The next 160 samples of the data chunk; false when fewer remain.
bool amrReadWavFrame(std::istream& in, uint32_t& dataLeft, std::array<int16_t, kNarrowBandSamples>& speech) {
    constexpr size_t kFrameBytes = kNarrowBandSamples * 2;
    // With 700 bytes of data, two frames of 320 are read and the last 60 bytes are dropped.
    if (dataLeft < kFrameBytes) return false;
    uint8_t bytes[kFrameBytes];
    // The header may promise more data than the file holds; a short read then ends the encoding.
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return false;
    dataLeft -= kFrameBytes;
    for (size_t index = 0; index < kNarrowBandSamples; ++index) speech[index] = LittleEndian::read16(bytes + index * 2);
    return true;
}

// Encodes one 20 ms frame at 12.2 kbit/s and writes it.
void encodeFrame(void* encoder, const std::array<int16_t, kNarrowBandSamples>& speech, std::ostream& out) {
    std::array<unsigned char, kEncodedFrameBytes * 2> encoded{};
    // MR122 is the 12.2 kbit/s mode. A length of zero or less writes nothing.
    const int length = Encoder_Interface_Encode(encoder, MR122, speech.data(), encoded.data(), 0);
    if (length > 0) out.write(reinterpret_cast<const char*>(encoded.data()), length);
}

// Hands back the stream with the magic already written and without checking it, so callers must
// test it before encoding.
std::ofstream createAmrFile(const std::filesystem::path& amrPath) {
    std::ofstream out(amrPath, std::ios::binary | std::ios::trunc);
    out.write(AmrFrameReader::kNarrowBandMagic.data(), static_cast<std::streamsize>(AmrFrameReader::kNarrowBandMagic.size()));
    return out;
}

int64_t countFrames(const std::filesystem::path& path, AmrFormat format) {
    std::ifstream in;
    if (!openAfterMagic(in, path, format)) return 0;
    AmrFrameReader reader(in, format);
    reader.readFirstFrame();
    // The count starts at 1 whatever the first read returned, in step with the decoders, which
    // also use the first frame unconditionally. A file holding just the magic therefore counts as
    // one frame.
    int64_t frames = 1;
    while (reader.readNextFrame()) ++frames;
    return frames;
}

}  // namespace

int64_t amrEncodePcmData(ByteView pcm, int rateKHz, const std::filesystem::path& amrPath) {
    // Refused before the file is created, because opening it would truncate an existing one.
    if (rateKHz != 8 && rateKHz != 16) return 0;
    std::ofstream out = createAmrFile(amrPath);
    if (!out) return 0;

    const size_t stride = static_cast<size_t>(rateKHz / 8);
    // The input bytes behind one 20 ms frame: 320 at 8 kHz (stride 1), 640 at 16 kHz (stride 2).
    const size_t frameBytes = stride * 2 * kNarrowBandSamples;
    // The 0 turns discontinuous transmission off, so silence is coded as ordinary speech frames
    // too. AmrFrameReader relies on a constant header byte and would skip comfort-noise frames.
    void* encoder = Encoder_Interface_init(0);
    std::array<int16_t, kNarrowBandSamples> speech{};
    int64_t frames = 0;
    // 1500 bytes at 16 kHz give frames at 0 and 640; the next would end at 1920, so the last 220
    // bytes are left out.
    for (size_t start = 0; start + frameBytes <= pcm.size(); start += frameBytes) {
        for (size_t index = 0; index < kNarrowBandSamples; ++index) {
            // Samples in between are skipped, not averaged: at 16 kHz, index 3 reads bytes 12 and
            // 13.
            speech[index] = LittleEndian::read16(pcm.data() + start + index * stride * 2);
        }
        encodeFrame(encoder, speech, out);
        ++frames;
    }
    Encoder_Interface_exit(encoder);
    return out ? frames : 0;
}

int64_t amrEncodeWavFile(const std::filesystem::path& wavPath, const std::filesystem::path& amrPath) {
    std::ifstream in(wavPath, std::ios::binary);
    if (!in) return 0;
    std::optional<uint32_t> dataLeft = amrSkipWavHeader(in);
    // The layout is settled before createAmrFile truncates the target.
    if (!dataLeft) return 0;
    std::ofstream out = createAmrFile(amrPath);
    if (!out) return 0;

    void* encoder = Encoder_Interface_init(0);
    std::array<int16_t, kNarrowBandSamples> speech{};
    int64_t frames = 0;
    while (amrReadWavFrame(in, *dataLeft, speech)) {
        encodeFrame(encoder, speech, out);
        ++frames;
    }
    Encoder_Interface_exit(encoder);
    return out ? frames : 0;
}

int64_t amrSavePcmAsWav16k(ByteView pcm, const std::filesystem::path& wavPath) {
    std::ofstream out(wavPath, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out << wavHeader48(kWideBandRate, static_cast<uint32_t>(pcm.size()));
    // The bytes go out unchanged, so they must already be 16-bit little-endian mono samples at 16
    // kHz; nothing is resampled.
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
    return out ? static_cast<int64_t>(pcm.size()) : 0;
}

int64_t amrDecodeToWavFile(const std::filesystem::path& amrPath, const std::filesystem::path& wavPath) {
    std::ifstream in;
    if (!openAfterMagic(in, amrPath, AmrFormat::narrowBand)) return 0;
    std::ofstream out(wavPath, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    // The length is unknown until the last frame is decoded, so a header with length 0 holds the
    // place.
    out << wavHeader48(kNarrowBandRate, 0);

    void* decoder = Decoder_Interface_init();
    AmrFrameReader reader(in, AmrFormat::narrowBand);
    std::array<int16_t, kNarrowBandSamples> samples{};
    reader.readFirstFrame();
    int64_t frames = 0;
    // The body runs before the next read, so the first frame is decoded even when it is cut short;
    // its missing bytes are zeros. The limit is tested before reading on and stops at 600 * 50 =
    // 30000 frames.
    do {
        Decoder_Interface_Decode(decoder, reader.frame().data(), samples.data(), 0);
        writeSamples(out, samples);
        ++frames;
    } while (frames < kMaxDecodedFrames && reader.readNextFrame());
    Decoder_Interface_exit(decoder);

    out.seekp(0);
    // Overwrites the first header, which works because both are 48 bytes long. 50 frames give 50 *
    // 160 * 2 = 16000 bytes; the limit of 30000 frames gives 9600000, well within 32 bits.
    out << wavHeader48(kNarrowBandRate, static_cast<uint32_t>(frames * kNarrowBandSamples * 2));
    return frames;
}

int64_t decodeAmrWbFileToWav(const std::filesystem::path& amrPath, const std::filesystem::path& wavPath) {
    std::ifstream in;
    if (!openAfterMagic(in, amrPath, AmrFormat::wideBand)) return 0;
    // Created after the magic check, so a file of the wrong format leaves no WAV behind.
    PcmWavWriter writer(wavPath, 16000, 16, 1);
    if (!writer.isOpen()) return 0;

    void* decoder = D_IF_init();
    AmrFrameReader reader(in, AmrFormat::wideBand);
    std::array<int16_t, kWideBandSamples> samples{};
    reader.readFirstFrame();
    int64_t frames = 0;
    do {
        D_IF_decode(decoder, reader.frame().data(), samples.data(), 0);
        // Each wide-band frame adds 320 samples, twice the narrow-band number for the same 20 ms.
        writer.append(samples.data(), samples.size());
        ++frames;
    } while (frames < kMaxDecodedFrames && reader.readNextFrame());
    D_IF_exit(decoder);
    return frames;
}

int64_t amrDurationSeconds(const std::filesystem::path& amrPath) {
    // Multiplies before dividing and rounds down: 120 frames are 2400 ms, hence 2 seconds, while
    // 49 frames are 980 ms, hence 0.
    return countFrames(amrPath, AmrFormat::narrowBand) * kFrameMilliseconds / 1000;
}

int64_t amrWbFileSeconds(const std::filesystem::path& amrPath) {
    return countFrames(amrPath, AmrFormat::wideBand) * kFrameMilliseconds / 1000;
}

}  // namespace quenta::AmrFiles

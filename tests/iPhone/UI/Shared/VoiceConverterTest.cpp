/*
 * Checks the conversions between AMR voice files, WAV files and raw PCM by looking at the bytes
 * written. Helpers read little-endian fields, build AMR and WAV inputs piece by piece and reduce
 * samples to loudness curves; espeak-ng and sox, which must be installed, supply speech and an
 * independent encoder and decoder. Expected sizes follow from the 20 ms frame: 320 bytes of 8000
 * Hz PCM or 640 bytes of 16 kHz PCM. Converter calls that take a bare name work in the documents
 * folder, while those ending in FullPath take the path itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "Platform/Foundation/DataLocations.h"
#include "iPhone/UI/Shared/AmrFrameReader.h"
#include "iPhone/UI/Shared/VoiceConverter.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

namespace fs = std::filesystem;

// A missing file reads as empty bytes, so it shows up in the caller's size check.
Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const Bytes& bytes) {
    // Opening for output empties an existing file, which lets the table tests reuse one name for
    // case after case.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The caller makes sure that four bytes exist at `at`. The top byte is made unsigned before the
// shift, because 0x80 or more shifted by 24 would run into the sign bit of an int.
uint32_t le32(const Bytes& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

uint16_t le16(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }

// Checks the 48-byte mono 16-bit header (a 20-byte format chunk) of a WAV of `dataLength` bytes.
void expectWavHeader48(const Bytes& wav, uint32_t sampleRate, uint32_t dataLength) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_GE(wav.size(), 48u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 48 + dataLength - 8 = dataLength + 40.
    EXPECT_EQ(le32(wav, 4), dataLength + 40);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    // The format chunk has four bytes more than the usual 16. They are the zeros checked at offset
    // 36, and they push the data chunk to 40 and the samples to 48.
    EXPECT_EQ(le32(wav, 16), 20u);
    EXPECT_EQ(le16(wav, 20), 1);
    EXPECT_EQ(le16(wav, 22), 1);
    EXPECT_EQ(le32(wav, 24), sampleRate);
    // One channel of two-byte samples gives twice the sample rate in bytes per second, 16000 for
    // 8000 Hz.
    EXPECT_EQ(le32(wav, 28), sampleRate * 2);
    EXPECT_EQ(le16(wav, 32), 2);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(le32(wav, 36), 0u);
    EXPECT_EQ(std::string(wav.begin() + 40, wav.begin() + 44), "data");
    EXPECT_EQ(le32(wav, 44), dataLength);
}

std::vector<int16_t> samplesOf(const Bytes& bytes, size_t from) {
    std::vector<int16_t> samples;
    // `from` skips a header, and an odd byte at the end is dropped because it makes no sample.
    for (size_t at = from; at + 1 < bytes.size(); at += 2) samples.push_back(static_cast<int16_t>(le16(bytes, at)));
    return samples;
}

// What a shell command printed on standard output and error; fails the test when it fails.
std::string run(const std::string& command) {
    std::string output;
    // Standard error is merged in because sox prints its stat report there.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    // pclose gives the exit status of the command. EXPECT is used because an ASSERT cannot stand
    // in a function that returns a value.
    EXPECT_EQ(::pclose(pipe), 0) << command << "\n" << output;
    return output;
}

// The quotes keep a path with spaces as one shell argument; the path itself must hold no single
// quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The root mean square of each window of `window` samples.
std::vector<double> envelope(const std::vector<int16_t>& samples, size_t window) {
    std::vector<double> levels;
    // An incomplete window at the end is left out, so 8000 samples in windows of 800 give 10
    // levels. The squares are summed as doubles because two full-scale ones already exceed an int.
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (size_t index = start; index < start + window; ++index) sum += double(samples[index]) * samples[index];
        levels.push_back(std::sqrt(sum / window));
    }
    return levels;
}

// Pearson correlation of the two curves over their common length. Removing the means and dividing
// by the spread makes it blind to overall volume, so a quieter decoding can still come near 1.
// Both curves must be non-empty and vary; otherwise the division gives NaN, which fails a
// greater-than check.
double correlation(std::vector<double> a, std::vector<double> b) {
    const size_t n = std::min(a.size(), b.size());
    a.resize(n);
    b.resize(n);
    const double meanA = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double meanB = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return ab / std::sqrt(aa * bb);
}

// An AMR file of the magic and the frames, each its header and zero speech bytes.
Bytes amrFile(AmrFormat format, const std::vector<uint8_t>& headers) {
    const std::string_view magic = AmrFrameReader::magic(format);
    Bytes bytes(magic.begin(), magic.end());
    for (const uint8_t header : headers) {
        bytes.push_back(header);
        // frameSize counts the header already pushed, hence the minus one: a 0x3C narrow-band
        // frame is 32 bytes, so 31 filler bytes of 0x55 follow. A frame that is its header alone
        // gets none.
        bytes.resize(bytes.size() + AmrFrameReader::frameSize(format, header) - 1, 0x55);
    }
    return bytes;
}

class VoiceConverterTest : public test::ManualClockTest {
protected:
    // The converter's calls by name write into the documents folder, so it is created before a
    // test begins.
    VoiceConverterTest() { fs::create_directories(documents()); }

    fs::path documents() const { return DataLocations::documents(); }
    fs::path file(const std::string& name) const { return home() / name; }
};

TEST_F(VoiceConverterTest, SpokenChineseRoundTripsThroughOurEncoderAnOutsideReaderAndOurDecoder) {
    const fs::path speech = file("speech.wav");
    const fs::path raw = file("speech.raw");
    run("espeak-ng -v zh -w " + quoted(speech) + " '今天下午三点在三楼会议室开会，请大家准时参加。'");
    // Resampled to raw 16 kHz mono 16-bit PCM, the form that the argument 16 to wavDataToAmr
    // stands for.
    run("sox " + quoted(speech) + " -r 16000 -c 1 -b 16 -e signed -t raw " + quoted(raw));
    const Bytes pcm = readAll(raw);
    // More than one second of sound (16000 samples of two bytes), so that the loudness curves have
    // enough points to compare.
    ASSERT_GT(pcm.size(), 32000u);

    ASSERT_EQ(VoiceConverter::wavDataToAmr("voice.amr", pcm, 16), 0);
    const fs::path amr = documents() / "voice.amr";
    const Bytes encoded = readAll(amr);
    // 640 bytes are 320 samples, or 20 ms at 16 kHz. The division drops a last partial frame, just
    // as the encoder is expected to.
    const size_t frames = pcm.size() / 640;
    ASSERT_EQ(encoded.size(), 6 + 32 * frames);
    EXPECT_EQ(std::string(encoded.begin(), encoded.begin() + 6), "#!AMR\n");
    // 0x3C is mode 7, the 12.2 kbit/s mode, with the quality bit set: 0x3C >> 3 = 7. Its frames
    // are 32 bytes, so a header stands at each multiple of 32 after the six magic bytes.
    for (size_t frame = 0; frame < frames; ++frame) ASSERT_EQ(encoded[6 + 32 * frame], 0x3C) << "frame " << frame;
    EXPECT_EQ(VoiceConverter::findAmrFileType(amr), VoiceConverter::kAmrNarrowBand);
    // Fifty frames make a second and the rest is cut off. The expected text has no minutes part,
    // so the sentence has to be shorter than a minute.
    EXPECT_EQ(VoiceConverter::armSecondsFullPath(amr), std::to_string(frames / 50) + "''");

    // An outside decoder reads every frame.
    const std::string stat = run("sox -t amr-nb " + quoted(amr) + " -n stat");
    const size_t at = stat.find("Length (seconds):");
    ASSERT_NE(at, std::string::npos) << stat;
    // The label is 17 characters long and stod skips the blanks after it.
    EXPECT_NEAR(std::stod(stat.substr(at + 17)), frames * 0.02, 1e-6);

    // Our decoder: the 8000 Hz WAV beside it, whose loudness follows the speech.
    ASSERT_TRUE(VoiceConverter::amrToWavFullPath(amr));
    const Bytes wav = readAll(documents() / "voice.wav");
    ASSERT_EQ(wav.size(), 48 + frames * 320);
    expectWavHeader48(wav, 8000, static_cast<uint32_t>(frames * 320));
    // Samples cannot be compared one by one after a lossy codec and a change of rate. Windows of
    // 1600 samples at 16 kHz and 800 at 8 kHz both last 100 ms, so the two curves line up point by
    // point.
    const double r = correlation(envelope(samplesOf(pcm, 0), 1600), envelope(samplesOf(wav, 48), 800));
    EXPECT_GT(r, 0.7);
}

TEST_F(VoiceConverterTest, FrameSizesComeFromTheModeOfAnOutsideEncodersFile) {
    const fs::path amr = file("tone.amr");
    run("sox -n -r 8000 -c 1 -b 16 -t amr-nb " + quoted(amr) + " synth 1 sine 440");
    const Bytes encoded = readAll(amr);
    // One second from sox is 50 frames of 13 bytes, so a decoder that assumed the 32-byte frames
    // of our own encoder would lose its place.
    ASSERT_EQ(encoded.size(), 6u + 50 * 13);
    ASSERT_EQ(encoded[6], 0x04);  // mode 0, 13-byte frames

    ASSERT_TRUE(VoiceConverter::amrToWavFullPath(amr));
    const Bytes wav = readAll(file("tone.wav"));
    // 50 frames of 320 bytes make 16000, and the RIFF size adds 40 for the 48-byte header.
    EXPECT_EQ(le32(wav, 44), 16000u);
    EXPECT_EQ(le32(wav, 4), 16040u);
    EXPECT_EQ(VoiceConverter::armSecondsFullPath(amr), "1''");
    const auto levels = envelope(samplesOf(wav, 48), 800);
    // Level 5 covers 0.5 to 0.6 s, well inside the tone.
    EXPECT_GT(levels[5], 1000) << "the tone is heard";
}

TEST_F(VoiceConverterTest, WideBandFilesDecodeTo16kHzInTheirModesFrames) {
    const fs::path amr = file("wide.amr");
    writeAll(amr, amrFile(AmrFormat::wideBand, std::vector<uint8_t>(60, 0x0C)));  // mode 1: 24-byte frames
    EXPECT_EQ(VoiceConverter::findAmrFileType(amr), VoiceConverter::kAmrWideBand);
    // 60 frames last 1.2 s, and the fraction is cut off.
    EXPECT_EQ(VoiceConverter::armSecondsFullPath(amr), "1''");
    ASSERT_TRUE(VoiceConverter::amrToWavFullPath(amr));
    const Bytes wav = readAll(file("wide.wav"));
    // Wide-band output has the plain 16-byte format chunk, so the header is 44 bytes and the data
    // length stands at 40, not 44 as in narrow-band files. A frame is 320 samples, or 640 bytes.
    ASSERT_EQ(wav.size(), 44u + 60 * 640);
    EXPECT_EQ(le32(wav, 4), 60 * 640 + 36u);
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le32(wav, 24), 16000u);
    EXPECT_EQ(le32(wav, 28), 32000u);
    EXPECT_EQ(le16(wav, 32), 2);
    EXPECT_EQ(le32(wav, 40), 60 * 640u);
}

TEST_F(VoiceConverterTest, DamagedAndUnusualFilesDecodeWithinTheirFrames) {
    struct Case {
        const char* name;
        Bytes content;
        size_t wavFrames;
        const char* duration;
    };
    Bytes garbage = amrFile(AmrFormat::narrowBand, {0x3C, 0x3C});
    garbage.insert(garbage.begin() + 6 + 32, {0x01, 0x02, 0x7F});  // bytes between the two frames
    Bytes truncated = amrFile(AmrFormat::narrowBand, std::vector<uint8_t>(3, 0x3C));
    // The last of the three frames keeps 27 of its 32 bytes, so two whole frames remain.
    truncated.resize(truncated.size() - 5);
    // Durations come from whole seconds at 50 frames each: 99 frames are 1.98 s and read 1'', 3750
    // are 75 s and read 1'15''. The magic-only file has no length, yet one frame is written for
    // it. A no-data or comfort noise frame has fewer bytes than a speech frame but still stands
    // for 20 ms, so it gives 320 bytes of WAV as well.
    const Case cases[] = {
        {"garbage between frames is skipped", garbage, 2, "0''"},
        {"a truncated last frame is not used", truncated, 2, "0''"},
        {"magic only: the first frame is decoded from zeros", amrFile(AmrFormat::narrowBand, {}), 1, "0''"},
        {"99 frames", amrFile(AmrFormat::narrowBand, std::vector<uint8_t>(99, 0x3C)), 99, "1''"},
        {"75 seconds", amrFile(AmrFormat::narrowBand, std::vector<uint8_t>(3750, 0x04)), 3750, "1'15''"},
        {"no-data frames are their header alone", amrFile(AmrFormat::narrowBand, std::vector<uint8_t>(10, 0x7C)), 10, "0''"},
        {"comfort noise frames", amrFile(AmrFormat::narrowBand, std::vector<uint8_t>(10, 0x44)), 10, "0''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path amr = file("case.amr");
        writeAll(amr, c.content);
        EXPECT_EQ(VoiceConverter::armSecondsFullPath(amr), c.duration);
        ASSERT_TRUE(VoiceConverter::amrToWavFullPath(amr));
        EXPECT_EQ(le32(readAll(file("case.wav")), 44), c.wavFrames * 320);
    }
    for (const uint8_t mode : {9, 10, 14, 15}) {  // outside the wide-band table
        const fs::path amr = file("odd.amr");
        // The mode sits in bits 3 to 6 and the 4 sets the quality bit, so mode 9 becomes 0x4C.
        // Each such frame still has to give a full 640 bytes of output.
        writeAll(amr, amrFile(AmrFormat::wideBand, std::vector<uint8_t>(4, static_cast<uint8_t>(mode << 3 | 4))));
        ASSERT_TRUE(VoiceConverter::amrToWavFullPath(amr));
        EXPECT_EQ(le32(readAll(file("odd.wav")), 40), 4 * 640u);
    }
}

TEST_F(VoiceConverterTest, TypesComeFromTheFirstLineAndOtherFilesAreLeftAlone) {
    struct Case {
        std::string content;
        int type;
    };
    // The newline belongs to the magic: without it both kinds count as type 0, the same as any
    // other content.
    const Case cases[] = {{"#!AMR\n\x3C", 1}, {"#!AMR-WB\n\x0C", 2}, {"#!AMR", 0}, {"#!AMR-WB", 0}, {"RIFF....WAVE", 0}, {"", 0}};
    for (const Case& c : cases) {
        writeAll(file("typed"), Bytes(c.content.begin(), c.content.end()));
        EXPECT_EQ(VoiceConverter::findAmrFileType(file("typed")), c.type) << c.content;
    }
    EXPECT_EQ(VoiceConverter::findAmrFileType(file("missing.amr")), 0);
    EXPECT_EQ(VoiceConverter::armSecondsFullPath(file("missing.amr")), "0''");
    // `typed` is empty here, left so by the last case. True means that nothing failed, not that a
    // WAV was written.
    EXPECT_TRUE(VoiceConverter::amrToWavFullPath(file("typed")));  // not a voice file: nothing to do
    EXPECT_FALSE(fs::exists(file("typed.wav")));
}

TEST_F(VoiceConverterTest, TooLittleSpeechWritesOnlyTheMagicAndFails) {
    // 639 bytes are one short of a 16 kHz frame. The result is a failure, but the magic has been
    // written by then, so a caller cannot take the file's existence for success.
    EXPECT_EQ(VoiceConverter::wavDataToAmr("short.amr", Bytes(639, 1), 16), 1);
    EXPECT_EQ(readAll(documents() / "short.amr"), (Bytes{'#', '!', 'A', 'M', 'R', '\n'}));
    // At 8 kHz the same 20 ms need only 320 bytes, so this input makes exactly one frame.
    EXPECT_EQ(VoiceConverter::wavDataToAmr("eight.amr", Bytes(320, 1), 8), 0);
    EXPECT_EQ(readAll(documents() / "eight.amr").size(), 6u + 32);
    // 640 bytes would fill a frame, so the failure comes from the name, which leads out of the
    // documents folder.
    EXPECT_EQ(VoiceConverter::wavDataToAmr("../outside.amr", Bytes(640, 1), 16), 1);
    EXPECT_FALSE(fs::exists(documents().parent_path() / "outside.amr"));
}

// A WAV file of the chunks given, each as its id and content (padded to an even size).
Bytes wavFile(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const auto& [id, content] : chunks) {
        body.insert(body.end(), id.begin(), id.end());
        // The size field is little-endian and leaves out the pad byte, although the RIFF size,
        // taken from the whole body, includes it: a 7-byte chunk records 7 and takes up 8.
        for (int shift = 0; shift < 32; shift += 8) body.push_back(static_cast<uint8_t>(content.size() >> shift));
        body.insert(body.end(), content.begin(), content.end());
        if (content.size() % 2) body.push_back(0);
    }
    Bytes file{'R', 'I', 'F', 'F'};
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(body.size() >> shift));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes formatChunk(uint16_t format, uint16_t channels, uint16_t bits) {
    const uint32_t rate = 8000;
    // Bytes for one sample of all channels: 2 for 16-bit mono, which gives 16000 a second, and 4
    // for 16-bit stereo.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    const uint32_t perSecond = rate * block;
    // Fields go low byte first, with zeros written for the high bytes, so format, channels, block
    // and bits must stay below 256.
    return {static_cast<uint8_t>(format), 0, static_cast<uint8_t>(channels), 0,
            static_cast<uint8_t>(rate), static_cast<uint8_t>(rate >> 8), 0, 0,
            static_cast<uint8_t>(perSecond), static_cast<uint8_t>(perSecond >> 8), static_cast<uint8_t>(perSecond >> 16), 0,
            static_cast<uint8_t>(block), 0, static_cast<uint8_t>(bits), 0};
}

TEST_F(VoiceConverterTest, AWavFileOfSpeechEncodesIntoTheAmrFileBesideIt) {
    const fs::path wav = documents() / "tone.wav";
    run("sox -n -r 8000 -c 1 -b 16 -e signed " + quoted(wav) + " synth 1 sine 440");
    ASSERT_EQ(VoiceConverter::wavToAmr("tone.wav"), 0);
    const Bytes encoded = readAll(documents() / "tone.amr");
    ASSERT_EQ(encoded.size(), 6u + 50 * 32);
    EXPECT_EQ(std::string(encoded.begin(), encoded.begin() + 6), "#!AMR\n");
    for (size_t frame = 0; frame < 50; ++frame) ASSERT_EQ(encoded[6 + 32 * frame], 0x3C) << "frame " << frame;
    const std::string stat = run("sox -t amr-nb " + quoted(documents() / "tone.amr") + " -n stat");
    const size_t at = stat.find("Length (seconds):");
    ASSERT_NE(at, std::string::npos) << stat;
    EXPECT_NEAR(std::stod(stat.substr(at + 17)), 1.0, 1e-6);

    // And back by its name in the documents folder: one second of 8000 Hz samples.
    ASSERT_TRUE(VoiceConverter::amrToWav("tone.amr"));
    // The decoding has replaced the sox recording of the same name. Its data length is read at 44
    // because of the 48-byte header written for narrow-band files.
    const Bytes decoded = readAll(documents() / "tone.wav");
    EXPECT_EQ(le32(decoded, 44), 16000u);
    EXPECT_GT(envelope(samplesOf(decoded, 48), 800)[5], 1000) << "the tone is heard";
    EXPECT_FALSE(VoiceConverter::amrToWav("../tone.amr"));
}

TEST_F(VoiceConverterTest, WavLayoutsDecideWhatIsEncoded) {
    struct Case {
        const char* name;
        Bytes content;
        int result;
        size_t frames;  // of the AMR file written; none when it is not written
    };
    const Bytes second(16000, 0x11);
    // The table tells two failures apart. A layout that is refused leaves no AMR file, marked
    // SIZE_MAX; 319 bytes, one short of a frame, leave a file of the magic alone, marked 0. The
    // 640-byte LIST after the data would add two frames if it were read as speech.
    const Case cases[] = {
        {"chunks before the data are skipped, an odd one with its pad byte",
         wavFile({{"fmt ", formatChunk(1, 1, 16)}, {"LIST", Bytes(7, 'x')}, {"data", second}}), 0, 50},
        {"a chunk after the data is not speech", wavFile({{"fmt ", formatChunk(1, 1, 16)}, {"data", Bytes(320 * 3, 1)}, {"LIST", Bytes(640, 2)}}), 0, 3},
        {"less than a frame of samples", wavFile({{"fmt ", formatChunk(1, 1, 16)}, {"data", Bytes(319, 1)}}), 1, 0},
        {"stereo", wavFile({{"fmt ", formatChunk(1, 2, 16)}, {"data", second}}), 1, SIZE_MAX},
        {"8-bit samples", wavFile({{"fmt ", formatChunk(1, 1, 8)}, {"data", second}}), 1, SIZE_MAX},
        {"not PCM", wavFile({{"fmt ", formatChunk(3, 1, 16)}, {"data", second}}), 1, SIZE_MAX},
        {"no data chunk", wavFile({{"fmt ", formatChunk(1, 1, 16)}}), 1, SIZE_MAX},
        {"no format chunk", wavFile({{"data", second}}), 1, SIZE_MAX},
        {"not a WAV file", Bytes{'#', '!', 'A', 'M', 'R', '\n'}, 1, SIZE_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path wav = file("layout.wav");
        // The AMR file of the case before would otherwise still be there and hide that this case
        // wrote none.
        fs::remove(file("layout.amr"));
        writeAll(wav, c.content);
        EXPECT_EQ(VoiceConverter::wavToAmrFullPath(wav), c.result);
        if (c.frames == SIZE_MAX) {
            EXPECT_FALSE(fs::exists(file("layout.amr")));
        } else {
            EXPECT_EQ(readAll(file("layout.amr")).size(), 6 + 32 * c.frames);
        }
    }
    EXPECT_EQ(VoiceConverter::wavToAmrFullPath(file("missing.wav")), 1);
}

TEST_F(VoiceConverterTest, PcmIsSavedAsA16kHzWavWithThe48ByteHeader) {
    Bytes pcm(1000);
    // The counting bytes make a shifted or swapped copy show up in the comparison below.
    for (size_t index = 0; index < pcm.size(); ++index) pcm[index] = static_cast<uint8_t>(index);
    ASSERT_EQ(VoiceConverter::saveWavData("saved.wav", pcm), 0);
    const Bytes wav = readAll(documents() / "saved.wav");
    ASSERT_EQ(wav.size(), 48 + pcm.size());
    expectWavHeader48(wav, 16000, 1000);
    EXPECT_EQ(Bytes(wav.begin() + 48, wav.end()), pcm);

    EXPECT_EQ(VoiceConverter::saveWavData("empty.wav", {}), 1);
    EXPECT_EQ(VoiceConverter::saveWavData("../outside.wav", pcm), 1);
    EXPECT_FALSE(fs::exists(documents().parent_path() / "outside.wav"));
    // A folder that already has the name makes opening the file fail.
    fs::create_directories(documents() / "taken.wav");
    EXPECT_EQ(VoiceConverter::saveWavData("taken.wav", pcm), 1) << "a file that cannot be written is a failure";
}

TEST_F(VoiceConverterTest, TheWavBesideAVoiceFileNeverNamesTheVoiceFileItself) {
    // Only a final .amr is replaced; with any other ending .wav is added, and a folder called amr
    // is left as it is. The result must differ from the voice path because playback deletes the
    // WAV afterwards, and with equal paths the message itself would go.
    const std::pair<fs::path, fs::path> cases[] = {
        {"/cache/res/doc/3f.demo.amr", "/cache/res/doc/3f.demo.wav"},
        {"/cache/amr/old.amr", "/cache/amr/old.wav"},
        {"/cache/res/doc/3f.voice", "/cache/res/doc/3f.voice.wav"},
        {"/cache/res/doc/3f", "/cache/res/doc/3f.wav"},
        {"/cache/res/doc/x.amr.gz", "/cache/res/doc/x.amr.gz.wav"},
    };
    for (const auto& [voice, wav] : cases) EXPECT_EQ(VoiceConverter::wavPathForVoiceFile(voice), wav);
    EXPECT_EQ(VoiceConverter::amrPathForWavFile("/docs/take.wav"), "/docs/take.amr");
    EXPECT_EQ(VoiceConverter::amrPathForWavFile("/docs/take.wav.gz"), "/docs/take.wav.gz.amr");
}

}  // namespace
}  // namespace quenta

/*
 * Builds small WAV files in memory, writes them into the test's home folder and checks how they
 * are read and played, then checks the state of the shared audio session. Playback goes to a
 * recording sink that a test installs as the process-wide output, so the samples handed over can
 * be compared with those in the file. Time passes only when a test advances the manual clock,
 * which lets the end of a sound be pinned to within milliseconds. The sink factory and the session
 * outlive a single test, so the fixture puts both back when it is destroyed.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Media/AudioDevices.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/RecordingAudioSink.h"
#include "Platform/Media/SoundPlayer.h"
#include "Platform/Media/WavFile.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Appends the value low byte first, as WAV headers require on any host: 8000 is 0x1F40 and becomes
// 40 1F 00 00.
void put32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

void put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}

// A WAV file with a format chunk of `formatBytes` (16 or more) and the samples.
std::string wav(uint32_t rate, const std::vector<int16_t>& samples, uint32_t formatBytes = 16, uint16_t bits = 16) {
    std::string bytes = "RIFF";
    // The RIFF size stays 0, so the cases below also require a reader that does not depend on it.
    put32(bytes, 0);
    bytes += "WAVEfmt ";
    put32(bytes, formatBytes);
    put16(bytes, 1);
    put16(bytes, 1);
    put32(bytes, rate);
    // Bytes per second for one channel of 16-bit samples; 8000 samples give 16000.
    put32(bytes, rate * 2);
    put16(bytes, 2);
    // Only this field changes with `bits`. The samples are still written as two bytes each, so a
    // value of 8 tests whether the header is refused.
    put16(bytes, bits);
    // The subtraction is unsigned: 20 adds four zero bytes, while anything under 16 would wrap
    // round to a huge count.
    bytes.append(formatBytes - 16, '\0');
    bytes += "data";
    put32(bytes, static_cast<uint32_t>(samples.size() * 2));
    // The cast keeps the two's complement bits, so -1000 is 0xFC18 and is stored as 18 FC.
    for (const int16_t sample : samples) put16(bytes, static_cast<uint16_t>(sample));
    return bytes;
}

class SoundPlayerTest : public test::ManualClockTest {
protected:
    // Without this a sink or category left by one test would reach the next, and the test that
    // expects no output device depends on no factory being installed.
    ~SoundPlayerTest() override {
        AudioDevices::installSinkFactory(nullptr);
        AudioSession::sharedInstance().reset();
    }

    std::filesystem::path write(const std::string& name, const std::string& content) {
        const auto path = home() / name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::shared_ptr<RecordingAudioSink> installSink() {
        auto sink = std::make_shared<RecordingAudioSink>();
        // Hands out the same sink on every call, so the test inspects the very object the player
        // used.
        AudioDevices::installSinkFactory([sink] { return sink; });
        return sink;
    }
};

TEST_F(SoundPlayerTest, WavFilesAreReadByTheirChunksAndAnythingElseIsRefused) {
    const std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768};
    std::string truncated = wav(8000, samples);
    // Five samples take 10 bytes; 7 remain, which is three whole samples and half of a fourth that
    // must be dropped.
    truncated.resize(truncated.size() - 3);  // a data chunk that claims more than the file holds
    std::string extra = wav(8000, samples);
    // Offset 36 is the end of the 16-byte format chunk: 12 bytes of file header, 8 of chunk
    // header, 16 of content. The explicit length 12 keeps the zero bytes, and the chunk's size of
    // 3 leaves out its padding byte.
    extra.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));  // an odd chunk before the data, padded
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::vector<int16_t>> samples;
    };
    const Case cases[] = {
        {"plain header", wav(8000, samples), samples},
        {"20-byte format chunk", wav(8000, samples, 20), samples},
        {"another chunk first", extra, samples},
        {"cut short", truncated, std::vector<int16_t>{0, 1000, -1000}},
        {"8-bit samples", wav(8000, samples, 16, 8), std::nullopt},
        {"no WAV", "#!AMR\n<<<<", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sound = WavFile::read(write("sound.wav", c.content));
        ASSERT_EQ(sound.has_value(), c.samples.has_value());
        if (!sound) continue;
        EXPECT_EQ(sound->sampleRate, 8000u);
        EXPECT_EQ(sound->samples, *c.samples);
    }
    EXPECT_FALSE(WavFile::read(home() / "missing.wav"));
}

TEST_F(SoundPlayerTest, APlayerPlaysItsSoundOnceAndEndsAfterItsLength) {
    const auto sink = installSink();
    const auto file = write("voice.wav", wav(8000, std::vector<int16_t>(12000, 7)));  // 1.5 s
    const auto player = SoundPlayer::create(file);
    ASSERT_TRUE(player);
    std::filesystem::remove(file);  // the player already holds the sound
    auto delegate = std::make_shared<SoundPlayerDelegate>();
    std::vector<bool> finishes;
    delegate->didFinishPlaying = [&](SoundPlayer&, bool successfully) { finishes.push_back(successfully); };
    player->setDelegate(delegate);

    std::string failure;
    ASSERT_TRUE(player->play(failure));
    ASSERT_EQ(sink->played().size(), 1u);
    EXPECT_EQ(sink->played()[0].samples, std::vector<int16_t>(12000, 7));
    // 12000 samples at 8000 a second last 1500 ms, so 1490 ms falls just short of the end and the
    // next 20 ms cross it.
    advance(1490ms);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(finishes.empty());
    advance(20ms);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(sink->isPlaying());
    EXPECT_EQ(finishes, std::vector<bool>{true});

    // Stopped before its end, it reports nothing.
    ASSERT_TRUE(player->play(failure));
    player->stop();
    // Longer than the whole sound, so an end timer that survived stop() would have added a second
    // entry.
    advance(2s);
    EXPECT_EQ(finishes, std::vector<bool>{true});
}

TEST_F(SoundPlayerTest, WithoutAnOutputDeviceNothingPlaysAndTheReasonIsGiven) {
    // No sink is installed here. Creating the player still works, and the failure shows only in
    // play().
    const auto player = SoundPlayer::create(write("voice.wav", wav(8000, {1, 2, 3})));
    ASSERT_TRUE(player);
    std::string failure;
    EXPECT_FALSE(player->play(failure));
    EXPECT_EQ(failure, "no sound output device");
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(SoundPlayerTest, SessionKeepsWhatWasAskedInOrder) {
    auto& session = AudioSession::sharedInstance();
    session.setCategory(AudioSession::Category::playback);
    session.overrideOutputAudioPort(AudioSession::RouteOverride::speaker);
    session.setActive(true);
    // The second category replaces the first but must leave the route override and the active flag
    // as they were.
    session.setCategory(AudioSession::Category::playAndRecord);
    EXPECT_EQ(session.category(), AudioSession::Category::playAndRecord);
    EXPECT_EQ(session.routeOverride(), AudioSession::RouteOverride::speaker);
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.categoryHistory(),
              (std::vector<AudioSession::Category>{AudioSession::Category::playback, AudioSession::Category::playAndRecord}));
}

}  // namespace
}  // namespace quenta

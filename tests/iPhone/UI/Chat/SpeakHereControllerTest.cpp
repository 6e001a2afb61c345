/*
 * Records from a scripted microphone into wave files and checks the file, the sample rate and the
 * error output. The fixture installs a factory that hands the recorder the same source the test
 * speaks into. One method both starts and stops recording, depending on whether a recording runs.
 * Its effect is checked after the main loop has run its pending work.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Platform/Foundation/DataLocations.h"
#include "Platform/Media/AudioDevices.h"
#include "Platform/Media/ScriptedAudioSource.h"
#include "Platform/Media/WavFile.h"
#include "iPhone/UI/Chat/SpeakHereController.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

class SpeakHereControllerTest : public test::ManualClockTest {
protected:
    SpeakHereControllerTest() {
        // The recorder writes into this folder, so it has to exist before the first recording.
        std::filesystem::create_directories(DataLocations::documents());
        AudioDevices::installSourceFactory([source = source] { return source; });
    }
    // The factory is global and holds the source, so it is removed for the tests that follow.
    ~SpeakHereControllerTest() override { AudioDevices::installSourceFactory(nullptr); }

    std::shared_ptr<ScriptedAudioSource> source = std::make_shared<ScriptedAudioSource>();
};

TEST_F(SpeakHereControllerTest, RecordsAt8kHzIntoTheNamedWaveFileUntilAskedAgain) {
    SpeakHereController controller;
    // The file name is taken from the end of the address: this one gives memo.wav.
    controller.beginRecord("http://host/files/get?name=memo.wav");
    loop().runPending();
    ASSERT_TRUE(controller.recorder()->isRunning());
    EXPECT_EQ(source->sampleRate(), 8000u);
    const std::vector<int16_t> first{1, -2, 3}, second{400, -500};
    source->speak(first);
    source->speak(second);
    controller.beginRecord("memo.wav");  // a second call stops
    loop().runPending();
    EXPECT_FALSE(controller.recorder()->isRunning());
    // One packet per sample: three from the first burst and two from the second.
    EXPECT_EQ(controller.recorder()->recordPacket(), 5);

    // Read back after the stop, when the samples of both bursts must stand in the file in spoken
    // order.
    const auto sound = WavFile::read(DataLocations::documents() / "memo.wav");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, 8000u);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{1, -2, 3, 400, -500}));
}

TEST_F(SpeakHereControllerTest, WithoutAnInputDeviceTheErrorIsWrittenAndNothingRuns) {
    // Replaces the fixture's factory, which leaves the program with no input device.
    AudioDevices::installSourceFactory(nullptr);
    SpeakHereController controller;
    testing::internal::CaptureStderr();
    controller.beginRecord("memo.wav");
    loop().runPending();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: AudioQueueNewInput failed (no sound input device)\n");
    EXPECT_FALSE(controller.recorder()->isRunning());

    // With a device back in place, the next failure can only come from the name.
    AudioDevices::installSourceFactory([source = source] { return source; });
    // Google Test allows one stderr capture at a time, so the earlier one had to be collected
    // first.
    testing::internal::CaptureStderr();
    controller.beginRecord("http://host/files/");  // names no file
    loop().runPending();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: AudioFileCreateWithURL failed ()\n");
    EXPECT_FALSE(controller.recorder()->isRunning());

    // Only the last part names the file, so a recording never leaves the documents folder.
    controller.beginRecord("../../outside.wav");
    // The same controller starts normally after two failures, so neither left it in a stuck state.
    loop().runPending();
    EXPECT_TRUE(controller.recorder()->isRunning());
    EXPECT_TRUE(std::filesystem::exists(DataLocations::documents() / "outside.wav"));
}

}  // namespace
}  // namespace quenta

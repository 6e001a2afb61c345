#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Media/AudioPlayer.h"
#include "Platform/Media/AudioSession.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

class AudioStandInTest : public test::ManualClockTest {
protected:
    ~AudioStandInTest() override {
        // The list of played files and the session are shared by the whole process, so both are
        // emptied here or the next test would find them filled.
        RecordingAudioPlayer::forgetPlayedFiles();
        AudioSession::sharedInstance().reset();
    }
};

TEST_F(AudioStandInTest, PlayerStandInPlaysOnlyExistingFilesAndTellsItsEnd) {
    EXPECT_EQ(AudioPlayer::create(home() / "missing.wav"), nullptr);
    const auto voice = home() / "voice.wav";
    std::ofstream(voice) << "RIFF";
    // create() returns the general player type; the cast gives access to finishPlaying().
    const auto player = std::dynamic_pointer_cast<RecordingAudioPlayer>(AudioPlayer::create(voice));
    ASSERT_TRUE(player);
    auto delegate = std::make_shared<AudioPlayerDelegate>();
    std::vector<bool> finishes;
    delegate->didFinishPlaying = [&](AudioPlayer&, bool successfully) { finishes.push_back(successfully); };
    player->setDelegate(delegate);

    player->finishPlaying();  // not playing: nothing to finish
    EXPECT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    player->finishPlaying();
    EXPECT_FALSE(player->isPlaying());
    // A single entry: the call made before play() told the delegate nothing.
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_EQ(RecordingAudioPlayer::playedFiles(), std::vector<std::filesystem::path>{voice});
}

TEST_F(AudioStandInTest, SessionKeepsWhatWasAskedInOrder) {
    auto& session = AudioSession::sharedInstance();
    session.setCategory(AudioSession::Category::playback);
    session.overrideOutputAudioPort(AudioSession::RouteOverride::speaker);
    session.setActive(true);
    session.setCategory(AudioSession::Category::playAndRecord);
    EXPECT_EQ(session.category(), AudioSession::Category::playAndRecord);
    // Changing the category afterwards leaves the route override and the active state as they
    // were.
    EXPECT_EQ(session.routeOverride(), AudioSession::RouteOverride::speaker);
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.categoryHistory(),
              (std::vector<AudioSession::Category>{AudioSession::Category::playback, AudioSession::Category::playAndRecord}));
}

}  // namespace
}  // namespace quenta

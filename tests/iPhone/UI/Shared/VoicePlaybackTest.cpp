/*
 * Plays voice messages through HVUIVoiceControl and AudioPlayer into a recording sink, then checks
 * the sound, the animation, the dot of an unplayed message, the toasts and the files left behind.
 * voice() encodes a tone into the document cache, bubble() puts a control for it on the screen,
 * and a tap has the file decoded on the global queue before the player feeds the sink.
 * VoicePlaybackTest runs the loop until decoding is over, while HeldVoiceDecodingTest holds the
 * queue to look at the time in between. Player, audio session, device and dispatch mode are shared
 * by the process, so the destructors put them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Media/AudioDevices.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/RecordingAudioSink.h"
#include "Platform/Media/WavFile.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Shared/AmrFiles.h"
#include "iPhone/UI/Shared/AudioPlayer.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"
#include "iPhone/UI/Shared/VoiceConverter.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// `seconds` of a 440 Hz tone as 16 kHz PCM.
Bytes tone(double seconds) {
    Bytes pcm;
    // 1.2 seconds give 19200 samples, which are 60 frames of 320 samples, so a message from
    // voice() lasts exactly 1200 ms.
    for (int index = 0; index < static_cast<int>(seconds * 16000); ++index) {
        const auto sample = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * index / 16000.0));
        pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
        pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    }
    return pcm;
}

class VoicePlaybackTest : public test::SharedPartFixture {
protected:
    VoicePlaybackTest() {
        // The factory holds its own reference and returns the same sink each time, so the sounds
        // of a whole test collect in one list, even across a reset of the player.
        AudioDevices::installSinkFactory([sink = sink] { return sink; });
        ToastPresenter::install(toasts);
    }
    ~VoicePlaybackTest() override {
        // The player goes first, while the sink and the toast presenter it may use are still
        // installed.
        AudioPlayer::resetInstance();
        AudioDevices::installSinkFactory(nullptr);
        ToastPresenter::install(nullptr);
        AudioSession::sharedInstance().reset();
        UIDevice::currentDevice().setProximityState(false);
    }

    // A received voice message of `seconds` whose file is in the document cache.
    HVModelDocument voice(const std::string& resourceId, const std::string& name = "demo.amr", double seconds = 1.2) {
        HVModelDocument document;
        document.resourceId = resourceId;
        document.mimeType = "voice";
        document.documentName = name;
        document.showSize = "1.9K";
        // The cache path is derived from the info, so id, type and name must match those of the
        // document; otherwise the control would look for its file somewhere else.
        HVResourceInfo info;
        info.setResID(resourceId);
        info.setResMimeType("voice");
        info.setResName(name);
        EXPECT_GT(AmrFiles::amrEncodePcmData(tone(seconds), 16, CoreUtils::getDocFileNameWithResInfo(info)), 0);
        return document;
    }

    // A tap that plays: the file is decoded on the global queue and plays once the answer is back.
    void tapAndWaitForDecoding(HVUIVoiceControl& control) {
        ASSERT_TRUE(driver().tap(control));
        // The tap marks the file as decoding before it returns, so waiting for the mark to go does
        // not end too early.
        ASSERT_TRUE(loop().runUntil([&] { return !AudioPlayer::getInstance()->isDecoding(control.cachePath()); }));
    }

    std::shared_ptr<HVUIVoiceControl> bubble(const HVModelDocument& document, double y) {
        auto control = HVUIVoiceControl::initWithAction(1, document, HVUIVoiceControl::kTypeReceived);
        // Bubbles are 34 high; tests with two place them at 40 and 100, so a tap meets only the
        // one it is meant for.
        control->setFrame({20, y, 200, 34});
        screen->addSubview(control);
        return control;
    }

    std::shared_ptr<RecordingAudioSink> sink = std::make_shared<RecordingAudioSink>();
    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
};

TEST_F(VoicePlaybackTest, ATapPlaysTheDecodedSoundOnceMarksItPlayedAndLeavesNoWav) {
    const auto control = bubble(voice("7a0c5e2a-0000-4000-8000-000000000001"), 40);
    const fs::path file = control->cachePath();
    // The file is in the cache already, so the control starts without a download.
    EXPECT_EQ(control->fileState(), HVUIFileControl::kOnDevice);
    EXPECT_EQ(control->voiceTimelenthDescription()->text(), "1''");
    EXPECT_FALSE(control->playState()->isHidden());

    tapAndWaitForDecoding(*control);
    ASSERT_EQ(sink->played().size(), 1u);
    const fs::path expected = home() / "expected.wav";
    // The same file is decoded a second time on its own, which gives the exact samples that the
    // sink should have received.
    AmrFiles::amrDecodeToWavFile(file, expected);
    EXPECT_EQ(sink->played()[0].samples, WavFile::read(expected)->samples);
    EXPECT_EQ(sink->played()[0].sampleRate, 8000u);
    EXPECT_TRUE(control->icon()->isAnimating());
    EXPECT_TRUE(control->playState()->isHidden());
    // The played mark is the immutable flag on the voice file itself. That is why it outlives the
    // player and can be read by a new control.
    EXPECT_TRUE(CoreUtils::isFileImmutable(file));
    EXPECT_TRUE(fs::exists(file));
    // The WAV is needed only until its samples are handed to the sink; it is gone while the sound
    // still plays.
    EXPECT_FALSE(fs::exists(VoiceConverter::wavPathForVoiceFile(file)));

    // The sound lasts 60 x 20 = 1200 ms, and the extra 50 ms lets the end be noticed.
    advance(1250ms);  // 60 frames of 20 ms
    EXPECT_TRUE(AudioPlayer::getInstance()->noPlaying());
    EXPECT_FALSE(control->icon()->isAnimating());
    EXPECT_EQ(sink->played().size(), 1u);

    // After a restart the mark is still there.
    AudioPlayer::resetInstance();
    // The document is put together by hand because voice() would encode the file again, and the
    // test is about the mark on the existing one.
    HVModelDocument same;
    same.resourceId = "7a0c5e2a-0000-4000-8000-000000000001";
    same.mimeType = "voice";
    same.documentName = "demo.amr";
    EXPECT_TRUE(bubble(same, 100)->playState()->isHidden());
}

TEST_F(VoicePlaybackTest, ThePlainTypeShowsAPlayButtonTheLengthAndADotWithoutABubble) {
    std::vector<std::string> missing;
    UIImage::setMissingImageObserver([&](const std::string& name) { missing.push_back(name); });
    auto control = HVUIVoiceControl::initWithAction(1, voice("7a0c5e2a-0000-4000-8000-000000000003"), HVUIVoiceControl::kTypePlain);
    // The observer refers to the local `missing`, so it is removed as soon as the control has been
    // built.
    UIImage::setMissingImageObserver(nullptr);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(missing.empty()) << missing.front();
    control->setFrame({20, 40, 200, 34});
    screen->addSubview(control);

    EXPECT_EQ(control->currentBackgroundImage(), nullptr);
    // Icon and label are centred in the height of 34: (34 - 40) / 2 = -3 for the icon and (34 -
    // 16) / 2 = 9 for the label below.
    EXPECT_EQ(control->icon()->frame(), (Rect{{20, -3}, {38, 40}}));
    EXPECT_EQ(control->icon()->image(), UIImage::imageNamed("btn_play.png"));
    // The dot starts 20 points before the right edge, at 200 - 20 = 180; at the width of 260 used
    // later that becomes 240.
    EXPECT_EQ(control->playState()->frame(), (Rect{{180, 4}, {7, 7}}));
    EXPECT_EQ(control->playState()->image(), UIImage::imageNamed("btn_dot.png"));
    EXPECT_FALSE(control->playState()->isHidden());
    EXPECT_EQ(control->voiceTimelenthDescription()->frame(), (Rect{{80, 9}, {110, 16}}));
    EXPECT_EQ(control->voiceTimelenthDescription()->text(), "1''");
    ASSERT_EQ(control->icon()->animationImages().size(), 4u);
    EXPECT_EQ(control->icon()->animationImages()[0], UIImage::imageNamed("voice0.png"));

    // Wider, the dot keeps to the right edge; a tap plays it like any voice message.
    control->setFrame({20, 40, 260, 34});
    EXPECT_EQ(control->playState()->frame().origin.x, 240);
    tapAndWaitForDecoding(*control);
    EXPECT_EQ(sink->played().size(), 1u);
    EXPECT_TRUE(control->icon()->isAnimating());
    EXPECT_TRUE(control->playState()->isHidden());
}

TEST_F(VoicePlaybackTest, ASecondTapStopsAndAnotherMessageTakesOverTheAnimation) {
    const auto first = bubble(voice("7a0c5e2a-0000-4000-8000-000000000001"), 40);
    const auto second = bubble(voice("7a0c5e2a-0000-4000-8000-000000000002"), 100);
    tapAndWaitForDecoding(*first);
    // The first message is still playing at this point, so the tap has to stop it and move the
    // animation over to the second.
    tapAndWaitForDecoding(*second);
    EXPECT_FALSE(first->icon()->isAnimating());
    EXPECT_TRUE(second->icon()->isAnimating());
    EXPECT_TRUE(AudioPlayer::getInstance()->isFilePlaying(second->cachePath()));
    EXPECT_EQ(sink->played().size(), 2u);
    // Tapping the message that is playing only stops it: the sink's count stays at 2.
    driver().tap(*second);
    EXPECT_TRUE(AudioPlayer::getInstance()->noPlaying());
    EXPECT_FALSE(second->icon()->isAnimating());
    EXPECT_EQ(sink->played().size(), 2u);
}

TEST_F(VoicePlaybackTest, WithoutAnOutputDeviceThePersonIsToldAndNothingIsMarked) {
    // Takes away the sink that the fixture installed, which leaves the player with no output
    // device.
    AudioDevices::installSinkFactory(nullptr);
    const auto control = bubble(voice("7a0c5e2a-0000-4000-8000-000000000001"), 40);
    // The capture spans tap and decoding, because the lack of a device may be reported only when
    // the sound is due to start.
    testing::internal::CaptureStderr();
    tapAndWaitForDecoding(*control);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("cannot play the voice message: no sound output device"), std::string::npos) << stderrText;
    ASSERT_EQ(toasts->toasts().size(), 1u);
    EXPECT_EQ(toasts->toasts()[0].text, AudioPlayer::kNoOutputToast);
    EXPECT_FALSE(control->icon()->isAnimating());
    // The message was not heard, so its dot stays and the file does not get the played mark.
    EXPECT_FALSE(control->playState()->isHidden());
    EXPECT_FALSE(CoreUtils::isFileImmutable(control->cachePath()));
    EXPECT_TRUE(AudioPlayer::getInstance()->noPlaying());
    EXPECT_FALSE(fs::exists(VoiceConverter::wavPathForVoiceFile(control->cachePath())));
}

TEST_F(VoicePlaybackTest, AVoiceFileNamedWithoutAmrIsPlayedAndKept) {
    // The name has no .amr to replace, so the WAV path is the voice path with .wav added, and
    // deleting the one leaves the other.
    const auto control = bubble(voice("7a0c5e2a-0000-4000-8000-000000000003", "voice"), 40);
    ASSERT_TRUE(fs::exists(control->cachePath()));
    tapAndWaitForDecoding(*control);
    EXPECT_EQ(sink->played().size(), 1u);
    EXPECT_TRUE(fs::exists(control->cachePath())) << "only the WAV beside it is deleted";
    EXPECT_FALSE(fs::exists(VoiceConverter::wavPathForVoiceFile(control->cachePath())));
}

TEST_F(VoicePlaybackTest, HoldingThePhoneToTheEarSwitchesToTheEarpiece) {
    const auto control = bubble(voice("7a0c5e2a-0000-4000-8000-000000000001"), 40);
    tapAndWaitForDecoding(*control);
    auto& device = UIDevice::currentDevice();
    EXPECT_TRUE(device.isProximityMonitoringEnabled());
    // Held to the ear, the session changes to play-and-record, which iOS routes to the earpiece by
    // default; away from it, playback uses the loudspeaker. Each change shows one toast.
    device.setProximityState(true);
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::Category::playAndRecord);
    device.setProximityState(false);
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::Category::playback);
    ASSERT_EQ(toasts->toasts().size(), 2u);
    EXPECT_EQ(toasts->toasts()[0].text, "听筒模式");
    EXPECT_EQ(toasts->toasts()[1].text, "扬声器模式");
    AudioPlayer::getInstance()->stopPlay();
    // The sensor is watched only while a message plays, so stopping has to switch it off.
    EXPECT_FALSE(device.isProximityMonitoringEnabled());
}

// Decoding waits for Dispatch::drain, so a test sees the tap come back before anything is decoded.
class HeldVoiceDecodingTest : public VoicePlaybackTest {
protected:
    HeldVoiceDecodingTest() { Dispatch::setDeterministic(true); }
    ~HeldVoiceDecodingTest() override {
        // Work still queued runs while the player and sink are alive, since this destructor comes
        // before that of the base class. The mode is shared by the process, so it is switched back
        // for the tests that follow.
        Dispatch::drain();
        Dispatch::setDeterministic(false);
    }

    // A received voice message of 10 MiB: the magic and 327,680 frames of one 12.2 kbit/s frame,
    // nearly two hours.
    HVModelDocument longVoice(const std::string& resourceId) {
        // The short message is encoded first, as a source for one real frame that is then
        // repeated.
        HVModelDocument document = voice(resourceId);
        HVResourceInfo info;
        info.setResID(resourceId);
        info.setResMimeType("voice");
        info.setResName(*document.documentName);
        const fs::path file = CoreUtils::getDocFileNameWithResInfo(info);
        std::string frame(32, '\0');
        // Skips the six magic bytes and reads the first 32-byte frame. The temporary stream closes
        // at the end of this statement, before the same file is emptied for writing.
        std::ifstream(file, std::ios::binary).seekg(6).read(frame.data(), 32);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "#!AMR\n";
        for (int n = 0; n < 327'680; ++n) out.write(frame.data(), 32);
        return document;
    }
};

TEST_F(HeldVoiceDecodingTest, ALongVoiceFileIsDecodedOffTheMainLoopUpToTheCapWhileTheChipSpins) {
    const auto control = bubble(longVoice("7a0c5e2a-0000-4000-8000-000000000004"), 40);
    ASSERT_EQ(fs::file_size(control->cachePath()), 6u + 327'680u * 32u);

    ASSERT_TRUE(driver().tap(*control));
    // The queue is held, so the state between tap and sound stays in place for the checks that
    // follow.
    EXPECT_TRUE(AudioPlayer::getInstance()->isDecoding(control->cachePath()));
    EXPECT_TRUE(control->spinner()->isAnimating());
    bool answered = false;
    loop().post([&] { answered = true; });
    loop().runPending();
    EXPECT_TRUE(answered) << "the main loop answers while the file waits for its decoding";
    EXPECT_TRUE(sink->played().empty());

    // Draining runs the decoding and also its answer: the sound has reached the sink without
    // another turn of the loop.
    EXPECT_GT(Dispatch::drain(), 0u);
    EXPECT_FALSE(control->spinner()->isAnimating());
    ASSERT_EQ(sink->played().size(), 1u);
    // A narrow-band frame decodes to 160 samples, so this length shows that decoding stopped at
    // the cap and not at the end of the file.
    EXPECT_EQ(sink->played()[0].samples.size(), static_cast<size_t>(AmrFiles::kMaxDecodedFrames) * 160);
    EXPECT_TRUE(control->icon()->isAnimating());
    EXPECT_TRUE(control->playState()->isHidden());
    EXPECT_FALSE(fs::exists(VoiceConverter::wavPathForVoiceFile(control->cachePath())));

    ASSERT_TRUE(driver().tap(*control));
    // The message is playing by now, so this tap stops it; a new decoding would be waiting in the
    // held queue and show here.
    EXPECT_FALSE(AudioPlayer::getInstance()->isDecoding(control->cachePath())) << "the second tap stops it without decoding";
    EXPECT_TRUE(AudioPlayer::getInstance()->noPlaying());
    EXPECT_EQ(sink->played().size(), 1u);
}

TEST_F(HeldVoiceDecodingTest, AFileThatCannotBeDecodedIsToldOnEveryTapAndDecodedOnce) {
    const auto control = bubble(voice("7a0c5e2a-0000-4000-8000-000000000005"), 40);
    // No WAV can be written beside it: its name leads into a folder that does not exist.
    fs::create_symlink(home() / "missing" / "voice.wav", VoiceConverter::wavPathForVoiceFile(control->cachePath()));
    // The failure is remembered for the file: the second tap shows the toast and the log line
    // again but queues no decoding. Toasts add up over both passes, so their number equals the
    // number of the tap.
    for (size_t tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(tap);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(driver().tap(*control));
        EXPECT_EQ(AudioPlayer::getInstance()->isDecoding(control->cachePath()), tap == 1) << "only the first tap decodes";
        Dispatch::drain();
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_NE(stderrText.find("it cannot be decoded"), std::string::npos) << stderrText;
        ASSERT_EQ(toasts->toasts().size(), tap);
        EXPECT_EQ(toasts->toasts().back().text, AudioPlayer::kUnplayableToast);
        EXPECT_FALSE(control->spinner()->isAnimating());
        EXPECT_FALSE(control->icon()->isAnimating());
        // The dot stays, as a message that could not be decoded has not been played.
        EXPECT_FALSE(control->playState()->isHidden());
    }
    EXPECT_TRUE(sink->played().empty());
}

}  // namespace
}  // namespace quenta

/*
 * Takes voice input from the edit bar's button to the attached voice chip or the recognised text.
 * Two global factories are replaced: one supplies a recording dialog, the other a microphone that
 * plays samples given by the test. Tapping the button clears the bar and shows the dialog;
 * finishing attaches the recording, and cancelling attaches nothing. The last case swaps the
 * dialog for a scripted recogniser and follows the text instead. Factories and settings have to be
 * in place before the bar is made.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/SpeechSettings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Media/AudioDevices.h"
#include "Platform/Media/ScriptedAudioSource.h"
#include "Platform/Speech/RecordingSpeechDialog.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/PNGCodec.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"

namespace quenta {
namespace {

namespace fs = std::filesystem;

// Spoken Chinese from espeak-ng as 16 kHz mono samples, made once for the test program.
const std::vector<int16_t>& speech() {
    // The result is kept even when the command fails, so later callers get the same samples
    // without a second try.
    static const std::vector<int16_t> samples = [] {
        // The process id keeps test programs that run side by side out of each other's folder.
        const fs::path folder = fs::temp_directory_path() / ("quenta-voice-input-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const std::string wav = (folder / "s.wav").string();
        const std::string raw = (folder / "s.raw").string();
        // sox turns the speech into headerless signed 16-bit mono at 16 kHz, so the file's bytes
        // are the samples and nothing has to be skipped. The && keeps sox from running when
        // espeak-ng fails.
        const std::string command = "espeak-ng -v zh -w '" + wav + "' '请把季度报表发给我' && sox '" + wav +
                                    "' -r 16000 -c 1 -b 16 -e signed -t raw '" + raw + "'";
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns a vector.
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(raw, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove_all(folder);
        std::vector<int16_t> decoded(bytes.size() / 2);
        for (size_t index = 0; index < decoded.size(); ++index) {
            // Low byte first: FE FF becomes 0xFFFE, which is -2. The casts to uint8_t matter
            // because char may be signed, and a negative low byte would then overwrite the high
            // one with ones.
            decoded[index] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * index]) | (static_cast<uint8_t>(bytes[2 * index + 1]) << 8));
        }
        return decoded;
    }();
    return samples;
}

struct KeyboardListener : HVRichTextEditDelegate {
    void richTextViewHeightChanged(HVRichTextEditView&, double) override {}
    void resignResponder() override { ++resigns; }
    int resigns = 0;
};

class VoiceInputTest : public test::SharedPartFixture {
protected:
    VoiceInputTest() {
        SpeechRecognizer::installFactory([](const std::string& key) { return std::make_shared<RecordingSpeechDialog>(key); });
        AudioDevices::installSourceFactory([source = source] { return source; });
    }
    // Both factories are global, and the second holds this fixture's source, so they must not
    // reach the next test.
    ~VoiceInputTest() override {
        SpeechRecognizer::installFactory(nullptr);
        AudioDevices::installSourceFactory(nullptr);
    }

    // A method and not a field, so a case can change factories or settings before the bar exists.
    std::shared_ptr<HVFaceRichTextEditView> makeBar() {
        auto made = HVFaceRichTextEditView::initWithFrame({0, 200, 320, 45}, HVFaceRichTextEditView::kModePlain);
        made->setDelegate(listener);
        screen->addSubview(made);
        return made;
    }

    std::shared_ptr<ScriptedAudioSource> source = std::make_shared<ScriptedAudioSource>();
    std::shared_ptr<KeyboardListener> listener = std::make_shared<KeyboardListener>();
};

TEST_F(VoiceInputTest, SpeechRecordedFromTheMicrophoneBecomesOnePlayedVoiceChip) {
    const auto bar = makeBar();
    // The draft and the picture are there to be cleared: the tap on the voice button has to remove
    // both.
    driver().typeText(*bar->textViewContent(), "草稿");
    bar->addImageWithData(PNGCodec::encode(Bitmap(20, 20)));
    const auto dialog = std::dynamic_pointer_cast<RecordingSpeechDialog>(bar->voiceRecControl());
    ASSERT_TRUE(dialog);

    driver().tap(*bar->btnVoiceToText());
    EXPECT_EQ(bar->textViewContent()->text(), "");
    EXPECT_FALSE(bar->hasImage());
    EXPECT_FALSE(bar->isResponder());
    // The keyboard is given up exactly once, before anything is recorded.
    EXPECT_EQ(listener->resigns, 1);
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->panel()->superview(), window);
    EXPECT_EQ(dialog->statusLabel()->text(), RecordingSpeechDialog::kListening);
    EXPECT_EQ(source->sampleRate(), 16000u);

    const auto& samples = speech();
    for (size_t start = 0; start < samples.size(); start += 1600) {  // 100 ms at a time
        // The last piece is shorter when the length is no multiple of 1600: 4000 samples go in as
        // 1600, 1600 and 800.
        source->speak(std::span(samples).subspan(start, std::min<size_t>(1600, samples.size() - start)));
    }
    advance(std::chrono::seconds(2));
    // The label shows the two seconds by which the clock was moved, whatever the length of the
    // speech.
    EXPECT_EQ(dialog->timeLabel()->text(), "0:02");
    driver().tap(*dialog->finishButton());

    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(source->isRecording());
    const auto chip = std::dynamic_pointer_cast<HVUIVoiceControl>(bar->fileControl());
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->mimeType(), "voice");
    EXPECT_EQ(chip->fileName(), "demo.amr");
    EXPECT_EQ(chip->controlType(), HVUIVoiceControl::kTypeOwn);
    // Six fixed bytes plus 32 for each full 640 bytes of sound, which is 320 samples or 20 ms. One
    // second, 16000 samples, gives 50 blocks and 1606 bytes. The integer division drops an
    // incomplete block at the end.
    EXPECT_EQ(fs::file_size(chip->cachePath()), 6 + 32 * (samples.size() * 2 / 640));
    EXPECT_TRUE(CoreUtils::isFileImmutable(chip->cachePath()));
    EXPECT_TRUE(chip->playState()->isHidden());
    EXPECT_EQ(bar->textViewContent()->text(), "") << "no text without a recogniser";
    EXPECT_TRUE(bar->filled());
    EXPECT_TRUE(bar->isResponder());
    // Counts the base class, so an attachment of another kind left in the bar would be found too.
    // Begin and end come from separate calls, which relies on subviews() returning a reference.
    EXPECT_EQ(std::count_if(bar->scrollView()->subviews().begin(), bar->scrollView()->subviews().end(),
                            [](const auto& view) { return std::dynamic_pointer_cast<HVUIFileControl>(view) != nullptr; }),
              1);
}

TEST_F(VoiceInputTest, CancellingOrTooLittleSpeechAttachesNothing) {
    const auto bar = makeBar();
    const auto dialog = std::dynamic_pointer_cast<RecordingSpeechDialog>(bar->voiceRecControl());
    driver().tap(*bar->btnVoiceToText());
    // One second is 50 full frames and would be enough to attach, so it is the cancelling that
    // prevents it. The speech has to be at least this long, since first() may not be asked for
    // more than there is.
    source->speak(std::span(speech()).first(16000));
    driver().tap(*dialog->cancelButton());
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(bar->fileControl());

    driver().tap(*bar->btnVoiceToText());
    // 319 samples are 638 bytes, two short of the 640 a frame needs, so finishing has nothing to
    // attach. The same dialog is used again after being cancelled.
    source->speak(std::span(speech()).first(319));  // less than one 20 ms frame
    driver().tap(*dialog->finishButton());
    EXPECT_FALSE(bar->fileControl());
}

TEST_F(VoiceInputTest, WithoutAnInputDeviceTheDialogSaysSoAndClosesWithNothingAttached) {
    // Comes before the bar is made and undoes what the fixture installed, so the tap finds no
    // microphone.
    AudioDevices::installSourceFactory(nullptr);
    const auto bar = makeBar();
    const auto dialog = std::dynamic_pointer_cast<RecordingSpeechDialog>(bar->voiceRecControl());
    testing::internal::CaptureStderr();
    driver().tap(*bar->btnVoiceToText());
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("cannot record voice input: no sound input device"), std::string::npos) << stderrText;
    // The dialog still opens, so the user reads the reason instead of seeing a button that does
    // nothing.
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->statusLabel()->text(), RecordingSpeechDialog::kNoInputDevice);
    EXPECT_TRUE(dialog->finishButton()->isHidden());
    EXPECT_EQ(dialog->cancelButton()->currentTitle(), RecordingSpeechDialog::kCloseTitle);
    // The cancel button now carries the close title but remains the way out, and closing gives the
    // keyboard back to the bar.
    driver().tap(*dialog->cancelButton());
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(bar->fileControl());
    EXPECT_TRUE(bar->isResponder());
}

TEST_F(VoiceInputTest, RecognisedTextFollowsTheMarkOnceAndTheKeyComesFromConfiguration) {
    SpeechRecognizer::installFactory(nullptr);  // a recogniser that hears what the test scripts
    // Stored before the bar is made, because the key is then checked on the recogniser the bar
    // already holds.
    UserDefaults::standard().setString(SpeechSettings::kApplicationKeyKey, "0123456789abcdefghij0123456789abcdefghij");
    const auto bar = makeBar();
    const auto kit = std::dynamic_pointer_cast<ScriptedSpeechRecognizer>(bar->voiceRecControl());
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->applicationKey(), "0123456789abcdefghij0123456789abcdefghij");

    // Old text that must be gone from the final result.
    driver().typeText(*bar->textViewContent(), "旧的");
    driver().tap(*bar->btnVoiceToText());
    EXPECT_EQ(kit->shownOver(), window);
    // The text arrives in three pieces, with the flag set on the last. They are joined without
    // separators, and the mark is put in front once, not once per piece.
    kit->deliverText("今天", false);
    kit->deliverText("下午", false);
    kit->deliverText("开会", true);
    // An end without an error; the text stays and the bar takes the keyboard back.
    kit->deliverEnd(std::nullopt);
    EXPECT_EQ(bar->textViewContent()->text(), "【智能翻译】今天下午开会");
    EXPECT_TRUE(bar->isResponder());
}

}  // namespace
}  // namespace quenta

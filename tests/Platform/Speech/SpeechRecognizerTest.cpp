/*
 * Checks that a speech delegate hears text, an end or a cancel only while a session runs. The test
 * feeds the scripted recogniser by hand, and each callback adds a string to one list, so a single
 * comparison covers content and order.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Speech/SpeechRecognizer.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using SpeechRecognizerTest = test::ScreenTest;

TEST_F(SpeechRecognizerTest, ScriptedRecognizerDeliversPartsThenTheEndOnceWhileListening) {
    const auto recognizer = SpeechRecognizer::create("0123456789abcdefghij0123456789abcdefghij");
    const auto scripted = ScriptedSpeechRecognizer::lastMade();
    ASSERT_EQ(scripted, recognizer);
    auto delegate = std::make_shared<SpeechRecognizerDelegate>();
    std::vector<std::string> heard;
    delegate->onResults = [&](const std::string& text, bool isLast) { heard.push_back(text + (isLast ? "." : "")); };
    delegate->onEnd = [&](const std::optional<std::string>& failure) { heard.push_back("end " + failure.value_or("")); };
    delegate->onCancel = [&] { heard.push_back("cancel"); };
    recognizer->setDelegate(delegate);

    scripted->deliverText("ignored", false);  // not listening yet
    const auto view = std::make_shared<UIView>();
    recognizer->start(view);
    EXPECT_EQ(scripted->shownOver(), view);
    scripted->deliverText("你好", false);
    scripted->deliverText("世界", true);
    // Recorded sound must outlast the session: its 32000 bytes are still there after the end and
    // the late cancel.
    scripted->deliverSpeech(Bytes(32000, 0));
    scripted->deliverEnd(std::nullopt);
    // Only the first end counts. A second one getting through would add "end late" to the list.
    scripted->deliverEnd("late");
    recognizer->cancel();  // over already
    EXPECT_EQ(recognizer->recordedSpeech().size(), 32000u);

    // The same recogniser can start again after an end.
    recognizer->start(view);
    recognizer->cancel();
    EXPECT_EQ(heard, (std::vector<std::string>{"你好", "世界.", "end ", "cancel"}));
}

}  // namespace
}  // namespace quenta

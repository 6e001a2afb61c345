#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

struct SpeechRecognizerDelegate {
    // Recognised text, in parts; the last part says so.
    std::function<void(const std::string& text, bool isLast)> onResults;
    // Recognition ended: the failure's text, or nothing.
    std::function<void(const std::optional<std::string>& failure)> onEnd;
    std::function<void()> onCancel;
    // The speech recorded (16,000 Hz, 16-bit, mono PCM), before the end is told.
    std::function<void(const Bytes& speech)> onSpeech;
};

// A speech-recognition kit outside the system: it shows its dialog over a view, listens, and
// hands back text and the recorded speech (16,000 Hz, 16-bit, mono PCM). Made through create(),
// which uses the installed factory: the program installs RecordingSpeechDialog, which records but
// recognises no text; until one is installed, and in tests, a ScriptedSpeechRecognizer stands in.
class SpeechRecognizer {
public:
    using Factory = std::function<std::shared_ptr<SpeechRecognizer>(const std::string& applicationKey)>;

    virtual ~SpeechRecognizer() = default;

    static std::shared_ptr<SpeechRecognizer> create(const std::string& applicationKey);
    // nullptr installs the scripted stand-in again.
    static void installFactory(Factory factory);

    // Shows the dialog over `view` and starts listening.
    virtual void start(const std::shared_ptr<UIView>& view) = 0;
    virtual void cancel() = 0;
    // The speech recorded by the last recognition.
    virtual Bytes recordedSpeech() const = 0;
    void setDelegate(const std::shared_ptr<SpeechRecognizerDelegate>& delegate) { delegate_ = delegate; }

protected:
    std::shared_ptr<SpeechRecognizerDelegate> delegate() const { return delegate_.lock(); }

private:
    std::weak_ptr<SpeechRecognizerDelegate> delegate_;
};

// Recognises what a test scripts.
class ScriptedSpeechRecognizer : public SpeechRecognizer {
public:
    explicit ScriptedSpeechRecognizer(std::string applicationKey) : applicationKey_(std::move(applicationKey)) {}

    void start(const std::shared_ptr<UIView>& view) override;
    void cancel() override;
    Bytes recordedSpeech() const override { return speech_; }

    const std::string& applicationKey() const { return applicationKey_; }
    bool isListening() const { return listening_; }
    std::shared_ptr<UIView> shownOver() const { return shownOver_.lock(); }
    // What a person says: text parts, the recorded speech, then the end.
    void deliverText(const std::string& text, bool isLast);
    void deliverSpeech(Bytes speech);
    void deliverEnd(const std::optional<std::string>& failure);

    // The recogniser create() made last (tests reach it through this).
    static std::shared_ptr<ScriptedSpeechRecognizer> lastMade();

private:
    std::string applicationKey_;
    bool listening_ = false;
    std::weak_ptr<UIView> shownOver_;
    Bytes speech_;
};

}  // namespace quenta

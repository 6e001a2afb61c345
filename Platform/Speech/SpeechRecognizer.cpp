/*
 * Makes recognizers through the installed factory, or a scripted one when none is installed, and
 * remembers the last scripted one. One mutex guards both. The scripted recognizer passes what it
 * is given to its delegate only between start() and the end or cancellation.
 */
#include "Platform/Speech/SpeechRecognizer.h"

#include <mutex>

namespace quenta {

namespace {
std::mutex mutex;
SpeechRecognizer::Factory& installed() {
    static SpeechRecognizer::Factory factory;
    return factory;
}
std::weak_ptr<ScriptedSpeechRecognizer>& lastScripted() {
    static std::weak_ptr<ScriptedSpeechRecognizer> recognizer;
    return recognizer;
}
}  // namespace

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::create(const std::string& applicationKey) {
    std::lock_guard lock(mutex);
    // The factory runs with the mutex held, so it must not call create(), installFactory() or
    // lastMade() itself.
    if (installed()) return installed()(applicationKey);
    auto scripted = std::make_shared<ScriptedSpeechRecognizer>(applicationKey);
    // Held weakly: lastMade() answers null once the recognizer's owners have let it go.
    lastScripted() = scripted;
    return scripted;
}

void SpeechRecognizer::installFactory(Factory factory) {
    std::lock_guard lock(mutex);
    installed() = std::move(factory);
}

std::shared_ptr<ScriptedSpeechRecognizer> ScriptedSpeechRecognizer::lastMade() {
    std::lock_guard lock(mutex);
    return lastScripted().lock();
}

void ScriptedSpeechRecognizer::start(const std::shared_ptr<UIView>& view) {
    listening_ = true;
    shownOver_ = view;
    speech_.clear();
}

void ScriptedSpeechRecognizer::cancel() {
    if (!listening_) return;
    // Cleared before the listener runs, so a cancel() from within it does nothing.
    listening_ = false;
    if (const auto listener = delegate(); listener && listener->onCancel) listener->onCancel();
}

void ScriptedSpeechRecognizer::deliverText(const std::string& text, bool isLast) {
    if (!listening_) return;
    if (const auto listener = delegate(); listener && listener->onResults) listener->onResults(text, isLast);
}

void ScriptedSpeechRecognizer::deliverSpeech(Bytes speech) {
    // Kept even when not listening, so recordedSpeech() answers it although no listener hears of
    // it.
    speech_ = std::move(speech);
    if (!listening_) return;
    if (const auto listener = delegate(); listener && listener->onSpeech) listener->onSpeech(speech_);
}

void ScriptedSpeechRecognizer::deliverEnd(const std::optional<std::string>& failure) {
    if (!listening_) return;
    listening_ = false;
    if (const auto listener = delegate(); listener && listener->onEnd) listener->onEnd(failure);
}

}  // namespace quenta

/*
 * Shows a small panel and collects the input device's samples as bytes while a clock counts the
 * seconds. start() clears the last recording, then either begins the clock or turns the panel into
 * a failure notice. finish() and cancel() work only while the panel has a superview; both close
 * everything first and tell the delegate afterwards, so a listener may start a new recording.
 */
#include "Platform/Speech/RecordingSpeechDialog.h"

#include <chrono>
#include <cstdio>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StderrReport.h"
#include "Platform/Media/AudioDevices.h"

namespace quenta {

namespace {

constexpr Size kPanelSize{240, 150};
const UIColor kPanelColour = UIColor::rgba(0.15, 0.15, 0.18, 0.92);
const UIColor kWhite = UIColor::white(1);

std::shared_ptr<UIButton> panelButton(const char* title, Rect frame) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControl::normal);
    button->setTitleColor(kWhite, UIControl::normal);
    button->setBackgroundColor(UIColor::white(1, 0.18));
    button->layer().cornerRadius = 6;
    return button;
}

std::shared_ptr<UILabel> panelLabel(Rect frame, double size) {
    auto label = std::make_shared<UILabel>(frame);
    label->setTextColor(kWhite);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextAlignment(UITextAlignment::center);
    label->setBackgroundColor(std::nullopt);
    return label;
}

}  // namespace

RecordingSpeechDialog::RecordingSpeechDialog(std::string applicationKey)
    : applicationKey_(std::move(applicationKey)), panel_(std::make_shared<UIView>(Rect{{0, 0}, kPanelSize})) {
    panel_->setBackgroundColor(kPanelColour);
    panel_->layer().cornerRadius = 10;
    status_ = panelLabel({10, 16, kPanelSize.width - 20, 20}, 15);
    time_ = panelLabel({10, 46, kPanelSize.width - 20, 36}, 30);
    finish_ = panelButton(kFinishTitle, {16, 100, 98, 36});
    // The buttons fill the 240-wide panel evenly: 16 margin, 98 button, 12 gap, 98 button, 16
    // margin.
    cancel_ = panelButton(kCancelTitle, {126, 100, 98, 36});
    finish_->addTarget(this, [this](UIControl&) { finish(); }, UIControl::touchUpInside);
    cancel_->addTarget(this, [this](UIControl&) { cancel(); }, UIControl::touchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>>{status_, time_, finish_, cancel_}) {
        panel_->addSubview(part);
    }
}

// The sample callback and the clock both hold a bare this, so both are ended here. No listener is
// told.
RecordingSpeechDialog::~RecordingSpeechDialog() {
    if (source_) source_->stop();
    if (clockTimer_ != 0) RunLoop::main().cancel(clockTimer_);
    panel_->removeFromSuperview();
}

void RecordingSpeechDialog::start(const std::shared_ptr<UIView>& view) {
    // Ends a recording still running, without telling the delegate, before its state is cleared.
    close();
    speech_.clear();
    failure_.reset();
    seconds_ = 0;
    const Size size = view ? view->bounds().size : Size{};
    // Centres the panel: a view 320 wide puts its left edge at (320 - 240) / 2 = 40.
    panel_->setFrame({{(size.width - kPanelSize.width) / 2, (size.height - kPanelSize.height) / 2}, kPanelSize});
    if (view) view->addSubview(panel_);

    source_ = AudioDevices::defaultSource();
    // This text stands when there is no source at all, as start() is then not called.
    std::string failure = "no sound input device";
    const bool recording = source_ && source_->start(
        kSampleRate,
        [this](std::span<const int16_t> samples) {
            for (const int16_t sample : samples) {
                // Low byte first: the sample -2 is 0xFFFE and is stored as FE, FF. The unsigned
                // cast below keeps the sign from being shifted in.
                speech_.push_back(static_cast<uint8_t>(sample & 0xFF));
                speech_.push_back(static_cast<uint8_t>((static_cast<uint16_t>(sample) >> 8) & 0xFF));
            }
        },
        failure);
    if (!recording) {
        source_.reset();
        failure_ = failure;
        StderrReport::line("cannot record voice input: " + failure);
        status_->setText(kNoInputDevice);
        time_->setText("");
        // Leaves a single button, whose tap runs cancel(); that reports the failure kept above.
        finish_->setHidden(true);
        cancel_->setTitle(kCloseTitle, UIControl::normal);
        return;
    }
    status_->setText(kListening);
    // Undoes what an earlier failed start() did to the buttons, as the same panel is reused.
    finish_->setHidden(false);
    cancel_->setTitle(kCancelTitle, UIControl::normal);
    // Shows 0:00 at once, since the first tick comes a second later.
    showTime();
    clockTimer_ = RunLoop::main().scheduleRepeating(std::chrono::seconds(1), [this] {
        ++seconds_;
        showTime();
        // At the 60th tick this ends the recording as a tap would, cancelling this timer from
        // within its own callback.
        if (seconds_ >= kMaxSeconds) finish();
    });
}

void RecordingSpeechDialog::showTime() {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds_ / 60, seconds_ % 60);
    time_->setText(text);
}

void RecordingSpeechDialog::finish() {
    // After a failed start there is no speech to hand over, so only cancel() can dismiss the
    // panel.
    if (!isShown() || failure_) return;
    close();
    // Holds the delegate, otherwise known only weakly, alive through both calls.
    const auto listener = delegate();
    if (listener && listener->onSpeech) listener->onSpeech(speech_);
    if (listener && listener->onEnd) listener->onEnd(std::nullopt);
}

void RecordingSpeechDialog::cancel() {
    if (!isShown()) return;
    // A copy, because a listener that calls start() from onEnd clears failure_ while the text is
    // still in its hands.
    const auto failure = failure_;
    close();
    const auto listener = delegate();
    if (failure) {
        if (listener && listener->onEnd) listener->onEnd(failure);
    } else if (listener && listener->onCancel) {
        listener->onCancel();
    }
}

// Can be repeated, as each step copes with being done already. It keeps speech_, so
// recordedSpeech() still answers until the next start().
void RecordingSpeechDialog::close() {
    if (source_) source_->stop();
    source_.reset();
    if (clockTimer_ != 0) RunLoop::main().cancel(clockTimer_);
    clockTimer_ = 0;
    panel_->removeFromSuperview();
}

}  // namespace quenta

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/Media/AudioSource.h"
#include "Platform/Speech/SpeechRecognizer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

// The voice-input dialog of this build: a panel over the view that records the default input
// device at 16,000 Hz while it shows the time spoken, until the person taps "说完了" (or a minute
// has passed) or "取消". Finishing hands the recorded speech over, then the end; it recognises no
// text, as no speech-to-text engine is part of the system. Without an input device the panel says
// so (and standard error too) and offers only to close it, which ends with that failure.
// Main thread only.
class RecordingSpeechDialog : public SpeechRecognizer {
public:
    static constexpr uint32_t kSampleRate = 16000;
    static constexpr double kMaxSeconds = 60;
    static constexpr const char* kListening = "正在录音，请说话";
    static constexpr const char* kNoInputDevice = "没有可用的录音设备，无法录音";
    static constexpr const char* kFinishTitle = "说完了";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kCloseTitle = "关闭";

    explicit RecordingSpeechDialog(std::string applicationKey);
    ~RecordingSpeechDialog() override;

    void start(const std::shared_ptr<UIView>& view) override;
    void cancel() override;
    Bytes recordedSpeech() const override { return speech_; }
    // The person is done speaking.
    void finish();

    bool isShown() const { return panel_->superview() != nullptr; }
    const std::shared_ptr<UIView>& panel() const { return panel_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return status_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return time_; }
    const std::shared_ptr<UIButton>& finishButton() const { return finish_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }

private:
    void showTime();
    void close();

    std::string applicationKey_;
    std::shared_ptr<UIView> panel_;
    std::shared_ptr<UILabel> status_;
    std::shared_ptr<UILabel> time_;
    std::shared_ptr<UIButton> finish_;
    std::shared_ptr<UIButton> cancel_;
    std::shared_ptr<AudioSource> source_;
    std::optional<std::string> failure_;
    Bytes speech_;
    TimerId clockTimer_ = 0;
    int seconds_ = 0;
};

}  // namespace quenta

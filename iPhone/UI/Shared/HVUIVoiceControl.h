#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"

namespace quenta {

// A voice message: a bubble-shaped chip with a speaker icon, the recording's length and a dot
// while it has not been played. A tap plays it through the shared AudioPlayer (a second tap
// stops it); a voice file not on the device is downloaded as soon as the chip is made (an open
// chip, action 1). The spinner turns while the file downloads and while the player decodes it.
// Type 1 is the blue chip of received messages, type 2 the green one of the user's own messages
// and recordings, type 0 a plain one without a bubble: a play button, the length and a dot at the
// right. 200 points wide for action 1, else 140; 34 high.
// Main thread only.
class HVUIVoiceControl : public HVUIFileControl {
public:
    static constexpr int kTypePlain = 0;
    static constexpr int kTypeReceived = 1;
    static constexpr int kTypeOwn = 2;
    static constexpr double kHeight = 34;

    static std::shared_ptr<HVUIVoiceControl> initWithAction(int action, const HVModelDocument& document,
                                                            int controlType);
    static std::shared_ptr<HVUIVoiceControl> initWithAction(int action, const std::string& fileName,
                                                            const std::string& fileSize, int controlType);
    ~HVUIVoiceControl() override;

    int controlType() const { return controlType_; }
    // The recording in the document cache.
    std::filesystem::path cachePath() const;

    void setFileState(int state) override;
    int checkFileState() override;
    void openFile() override;
    void setFileIconWithType(int /*type*/) override {}
    void setFrame(Rect frame) override;
    // The length of the recording in the duration label ("0''" while it is not on the device).
    void setVoiceTime();

    const std::shared_ptr<UILabel>& voiceTimelenthDescription() const { return voiceTimelenthDescription_; }
    const std::shared_ptr<UIImageView>& playState() const { return playState_; }
    const std::shared_ptr<UIImageView>& icon() const { return icon_; }

private:
    HVUIVoiceControl(int action, int controlType);
    void initWithControlType();
    void layoutParts();
    void showPlayedMark();
    void showDecoding();

    const int controlType_;
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UIImageView> playState_;
    std::shared_ptr<UILabel> voiceTimelenthDescription_;
};

}  // namespace quenta

#pragma once

#include <memory>

#include "Platform/UIKit/UIButton.h"
#include "iPhone/UI/Shared/HVRichTextEditView.h"

namespace quenta {

// The input bar of the conversation screens: the face button, the text, the microphone for
// voice input and the send button, which is enabled exactly while the bar is `filled` (a tap
// disables it until the next update). Mode 1 (the group conversation) adds on the left the notice
// switch, which the screen uses to open its function panel, and a send button of the notice mode
// that shows instead of the send button while the switch is on. The bar grows upwards, keeping
// its bottom edge. Main thread only.
class HVFaceRichTextEditView : public HVRichTextEditView {
public:
    static constexpr int kModePlain = 0;
    static constexpr int kModeNotice = 1;

    static std::shared_ptr<HVFaceRichTextEditView> initWithFrame(Rect frame, int mode);

    bool noticeSupport() const { return noticeSupport_; }
    bool isBroadcaseMode() const { return isBroadcaseMode_; }
    // On: the notice switch is selected and the notice send button shows instead of the send button.
    void setIsBroadcaseMode(bool on);
    void setSendBtnEnabled(bool enabled);
    void setFilled(bool filled) override;

    const std::shared_ptr<UIButton>& btnIsNotice() const { return btnIsNotice_; }  // null in mode 0
    const std::shared_ptr<UIButton>& btnNotice() const { return btnNotice_; }      // null in mode 0
    const std::shared_ptr<UIButton>& btnSelect() const { return btnSelect_; }
    const std::shared_ptr<UIButton>& btnSend() const { return btnSend_; }
    const std::shared_ptr<UIButton>& btnVoiceToText() const { return btnVoiceToText_; }
    const std::shared_ptr<UIImageView>& inputBox() const { return inputBox_; }

    bool shouldChangeTextInRange(UITextView& textView, TextRange range, std::string_view replacement) override;
    // A hardware keyboard's Return presses the send button shown (the notice one in notice mode)
    // while it is enabled; otherwise Return breaks the line.
    std::vector<UIKeyCommand> keyCommands() const override;

protected:
    HVFaceRichTextEditView(Rect frame, int mode);
    LayoutFigures layoutFigures() const override;
    void initMsgBg(Rect bounds) override;
    void initButton() override;
    void layoutButton(double contentHeight, double border) override;
    double textViewWidth(double scrollWidth) const override;

private:
    void send();
    void sendNotice();
    void pushFaceView();
    void showMenu();

    const bool noticeSupport_;
    bool isBroadcaseMode_ = false;
    std::shared_ptr<UIImageView> inputBox_;
    std::shared_ptr<UIButton> btnIsNotice_;
    std::shared_ptr<UIButton> btnNotice_;
    std::shared_ptr<UIButton> btnSelect_;
    std::shared_ptr<UIButton> btnSend_;
    std::shared_ptr<UIButton> btnVoiceToText_;
};

}  // namespace quenta

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"
#include "iPhone/UI/Shared/HVChatCellViewelegate.h"

namespace quenta {

class HVChatData;
class HVChatExtendURLView;
class HVHypertextView;
class HVUIFileControl;
class HVUIImageControl;
class HVUIVoiceControl;
class UIActivityIndicatorView;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
struct HVUIImageControlDelegate;

// One message of a conversation drawn from its display model: own messages on the right with their
// send state (spinner while sending, the failed mark), received ones on the left, system lines
// centred in grey. The bubble holds the text, an attached picture, voice chip or file chip, or the
// link card; notices, activities, votes, surveys and conferences get a card icon and a footer, and
// a tap on such a card goes to the screen. A long press opens the edit menu with the entries the
// screen's mask allows; "复制" puts the text on the pasteboard, the others go to the delegate.
// Main thread only. Made with the init functions.
class HVChatCellView : public UIView {
public:
    // Menu mask bits.
    static constexpr int32_t kMenuCopy = 0x01;
    static constexpr int32_t kMenuResend = 0x02;
    static constexpr int32_t kMenuFavorite = 0x04;
    static constexpr int32_t kMenuReply = 0x08;
    static constexpr int32_t kMenuSMSStatus = 0x10;
    static constexpr int32_t kMenuWelcome = 0x20;
    // Image tags of the picture controls.
    static constexpr int kHeadImageTag = 1;
    static constexpr int kPictureImageTag = 2;
    static constexpr double kMinimumWidth = 300;
    static constexpr double kHeadSize = 40;

    static std::shared_ptr<HVChatCellView> initWithFrameChatData(Rect frame, std::shared_ptr<HVChatData> data);
    // The parts only.
    static std::shared_ptr<HVChatCellView> initWithFrame(Rect frame);
    explicit HVChatCellView(Rect frame);
    ~HVChatCellView() override;

    const std::shared_ptr<HVChatData>& data() const { return data_; }
    // The model already shown changes nothing; another is shown and laid out.
    void setData(std::shared_ptr<HVChatData> data);
    // Lays the bubble out from the model (screens call it again after changing its send state or texts).
    virtual void resetViewsRect();

    int32_t contextMenuFlag() const { return contextMenuFlag_; }
    void setContextMenuFlag(int32_t flag) { contextMenuFlag_ = flag; }
    std::shared_ptr<HVChatCellViewelegate> delegate() const { return delegate_.lock(); }
    // Not kept alive.
    void setDelegate(std::weak_ptr<HVChatCellViewelegate> delegate) { delegate_ = std::move(delegate); }
    // The row's index, given to the view, the head picture and the attached picture.
    void setMyTag(int tag);
    void setHeaderType(int imageType);
    bool isHighlight() const { return isHighlight_; }
    // Turning it off also empties the shared menu's items.
    void setHighlight(bool highlight);

    bool canPerformAction(const std::string& action, const void* sender) const override;
    void performAction(const std::string& action) override;

    // The menu actions.
    void copyMsg();
    void resendMsg();
    void favMsg();
    void dispatchMsg();
    void replyMsg();
    void querySMSSendStatus();
    void addWelcomeMsgMenu();

    // The parts, for the screens and tests.
    const std::shared_ptr<UIView>& chatContentView() const { return chatContentView_; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<HVHypertextView>& textWithFaceView() const { return textWithFaceView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UIImageView>& icNoticeImageView() const { return icNoticeImageView_; }
    const std::shared_ptr<HVUIImageControl>& headerPhoto() const { return headerPhoto_; }
    const std::shared_ptr<UIImageView>& sendStateImageView() const { return sendStateImageView_; }
    const std::shared_ptr<UIActivityIndicatorView>& sendingActivity() const { return sendingActivity_; }
    const std::shared_ptr<HVUIImageControl>& attachementPhoto() const { return attachementPhoto_; }
    const std::shared_ptr<HVUIVoiceControl>& voiceControl() const { return voiceControl_; }
    const std::shared_ptr<HVUIFileControl>& fileControl() const { return fileControl_; }
    const std::shared_ptr<HVChatExtendURLView>& extendView() const { return extendView_; }

protected:
    // A bubble of the kind View (this class or one drawn differently) showing the model.
    template <class View>
    static std::shared_ptr<View> makeWithData(Rect frame, std::shared_ptr<HVChatData> data) {
        auto view = std::make_shared<View>(frame);
        view->createMyselfView(frame);
        view->setData(std::move(data));
        view->addGestures();
        return view;
    }
    // Makes the parts; the content view and the bubble view take the frame.
    void createMyselfView(Rect frame);

private:
    std::weak_ptr<const HVChatCellView> self() const {
        return std::static_pointer_cast<const HVChatCellView>(shared_from_this());
    }
    void addGestures();
    void layOutOwn(double width, double head, Size size);
    void layOutReceived(double width, double head, Size size);
    void layOutContent(double contentX, Size size);
    void layOutAttachment(double contentX, Size size, double bottomReserve);
    void layOutSystemLine(Size size);
    void addTapView(const std::string& title);
    void observeContentUpdates();

    void showCopyMenu(UIGestureRecognizer& recognizer);
    void menuWillHide();
    void tapGestrue();
    void atContacter(UIGestureRecognizer& recognizer);
    void imageClick(HVUIImageControl& control);
    // Turns the highlight off and lays out again, as every menu action does first.
    void endHighlight();

    std::weak_ptr<HVChatCellViewelegate> delegate_;
    std::shared_ptr<HVChatData> data_;
    int32_t contextMenuFlag_ = 0;
    bool isHighlight_ = false;
    bool observingMenu_ = false;
    std::shared_ptr<UIView> chatContentView_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<HVHypertextView> textWithFaceView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    std::shared_ptr<UIImageView> icNoticeImageView_;
    std::shared_ptr<HVUIImageControl> headerPhoto_;
    std::shared_ptr<UIImageView> sendStateImageView_;
    std::shared_ptr<UIActivityIndicatorView> sendingActivity_;
    std::shared_ptr<HVUIImageControl> attachementPhoto_;
    std::shared_ptr<HVUIVoiceControl> voiceControl_;
    std::shared_ptr<HVUIFileControl> fileControl_;
    std::shared_ptr<HVChatExtendURLView> extendView_;
    // The cell's answer to its picture controls.
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_;
};

}  // namespace quenta

/*
 * Gives the shared rich text editor the look, buttons and edit checks of a conversation's input
 * bar. initWithFrame constructs the bar and runs the inherited build; the overrides supply the
 * background, the buttons and their frames. An edit passes through shouldChangeTextInRange, which
 * either refuses it or reports the resulting text to the owner and to the send button check. Taps
 * on the send, face and notice switch buttons end in calls to the delegate. The two send buttons
 * share one frame and one enabled state, and isBroadcaseMode_ decides which of them is visible.
 */
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

namespace {

constexpr double kTextViewMargin = 21;
constexpr Size kSideButtonSize{33, 33};
// Each rise is the distance from the bar's bottom edge up to the button's top: 38 with a height of
// 33 leaves 5 points below. The buttons therefore stay at the bottom as the bar grows.
constexpr double kSideButtonRise = 38;
constexpr Size kSendSize{52, 35};
constexpr double kSendX = 262;
constexpr double kSendRise = 40;
constexpr Size kMicrophoneSize{25, 29};
constexpr double kMicrophoneX = 227;
constexpr double kMicrophoneRise = 36;
// Leaves 15 by 23 points for the picture inside the 25 by 29 button, so the touch area is larger
// than what is drawn.
constexpr UIEdgeInsets kMicrophoneInsets{3, 5, 3, 5};

std::shared_ptr<UIButton> customButton() { return std::make_shared<UIButton>(Rect{}, UIButton::ButtonType::custom); }

}  // namespace

std::shared_ptr<HVFaceRichTextEditView> HVFaceRichTextEditView::initWithFrame(Rect frame, int mode) {
    // The constructor is protected, so make_shared cannot reach it. build waits for the complete
    // object, because virtual calls made during the base constructor would not arrive at the
    // overrides here.
    std::shared_ptr<HVFaceRichTextEditView> bar(new HVFaceRichTextEditView(frame, mode));
    bar->build();
    return bar;
}

HVFaceRichTextEditView::HVFaceRichTextEditView(Rect frame, int mode)
    : HVRichTextEditView(frame), noticeSupport_(mode == kModeNotice) {}

HVRichTextEditView::LayoutFigures HVFaceRichTextEditView::layoutFigures() const {
    return {.emptyContentHeight = 31, .border = 14, .minHeightChange = 4, .growsUpwards = true, .followsCursor = true};
}

// Of a scroll area 212 wide the text gets 191, and of the 170 in notice mode 149.
double HVFaceRichTextEditView::textViewWidth(double scrollWidth) const { return scrollWidth - kTextViewMargin; }

void HVFaceRichTextEditView::initMsgBg(Rect box) {
    HVRichTextEditView::initMsgBg(box);
    imgViewBg()->setImage(UIImage::imageNamed("bottomDialog_Bg"));
    const Size size = box.size;
    // Both boxes end 60 points short of the right edge, which leaves room for the send button. In
    // a bar 320 wide the plain box runs from 40 to 260; the notice box starts at 85, after the
    // extra switch.
    inputBox_ = std::make_shared<UIImageView>(
        noticeSupport_ ? Rect{{85, 5}, {size.width - 145, size.height - 10}}
                       : Rect{{40, 5}, {size.width - 100, bounds().size.height - 10}});
    inputBox_->setImage(UIImage::imageNamed("input_dialogBox"));
    inputBox_->setAutoresizingMask(flexibleWidth | flexibleHeight | flexibleLeftMargin | flexibleRightMargin);
    imgViewBg()->addSubview(inputBox_);
}

void HVFaceRichTextEditView::initButton() {
    if (noticeSupport_) {
        btnIsNotice_ = customButton();
        btnIsNotice_->setImage(UIImage::imageNamed("button_notice_off"), UIControl::normal);
        btnIsNotice_->setImage(UIImage::imageNamed("button_notice_on"), UIControl::selected);
        btnIsNotice_->addTarget(this, [this](UIControl&) { showMenu(); }, UIControl::touchUpInside);
        addSubview(btnIsNotice_);

        btnNotice_ = customButton();
        btnNotice_->setTitle("发送", UIControl::normal);
        btnNotice_->setBackgroundImage(UIImage::imageNamed("buttonNotice_rest.png"), UIControl::normal);
        btnNotice_->setBackgroundImage(UIImage::imageNamed("buttonNotice_hold.png"), UIControl::highlighted);
        btnNotice_->setBackgroundImage(UIImage::imageNamed("buttonNotice_disabled.png"), UIControl::disabled);
        btnNotice_->setEnabled(false);
        btnNotice_->addTarget(this, [this](UIControl&) { sendNotice(); }, UIControl::touchUpInside);
        addSubview(btnNotice_);
    }
    btnSelect_ = customButton();
    btnSelect_->setImage(UIImage::imageNamed("buttonAttachment_1.png"), UIControl::normal);
    btnSelect_->addTarget(this, [this](UIControl&) { pushFaceView(); }, UIControl::touchUpInside);
    addSubview(btnSelect_);

    btnSend_ = customButton();
    btnSend_->setBackgroundImage(UIImage::imageNamed("buttonSend_hold.png"), UIControl::normal);
    btnSend_->setBackgroundImage(UIImage::imageNamed("buttonSend_hold.png"), UIControl::highlighted);
    btnSend_->setBackgroundImage(UIImage::imageNamed("buttonSend_normal.png"), UIControl::disabled);
    btnSend_->setEnabled(false);
    btnSend_->addTarget(this, [this](UIControl&) { send(); }, UIControl::touchUpInside);
    addSubview(btnSend_);

    btnVoiceToText_ = customButton();
    btnVoiceToText_->setImage(UIImage::imageNamed("microphone.png"), UIControl::normal);
    btnVoiceToText_->setContentEdgeInsets(kMicrophoneInsets);
    btnVoiceToText_->setEnabled(true);
    // Voice input starts as the finger lands, unlike the other buttons, which act when it lifts.
    btnVoiceToText_->addTarget(this, [this](UIControl&) { startVoiceInput(); }, UIControl::touchDown);
    addSubview(btnVoiceToText_);

    // Has to come last, as it uses both send buttons. It hides the notice one, which would
    // otherwise lie visible on the same spot as the plain one.
    if (noticeSupport_) setIsBroadcaseMode(false);
}

void HVFaceRichTextEditView::layoutButton(double content, double border) {
    const Size size = bounds().size;
    const double height = size.height;
    // The text area ends at 256 in both modes (44 + 212 or 86 + 170), so only its left edge makes
    // way for the switch. With a border of 14, a bar 45 high gives it 31 points, the
    // emptyContentHeight above.
    const double scrollX = noticeSupport_ ? 86 : 44;
    const double scrollWidth = noticeSupport_ ? 170 : 212;
    placeContent({{scrollX, border / 2}, {scrollWidth, height - border}}, content);
    if (btnIsNotice_) btnIsNotice_->setFrame({{6, height - kSideButtonRise}, kSideButtonSize});
    btnSelect_->setFrame({{noticeSupport_ ? 45.0 : 6.0, height - kSideButtonRise}, kSideButtonSize});
    btnSend_->setFrame({{kSendX, height - kSendRise}, kSendSize});
    if (btnNotice_) btnNotice_->setFrame({{kSendX, height - kSendRise}, kSendSize});
    btnVoiceToText_->setFrame({{kMicrophoneX, height - kMicrophoneRise}, kMicrophoneSize});
}

bool HVFaceRichTextEditView::shouldChangeTextInRange(UITextView& textView, TextRange range, std::string_view replacement) {
    imgViewBg()->setFrame(bounds());
    if (!rangeWithinLimit(range)) return false;
    // Where the cursor will stand after the edit, in UTF-16 units: an emoji that takes a surrogate
    // pair, inserted at 5, gives 7, and a deletion starting at 5 gives 5.
    setCursorIndex(static_cast<int32_t>(range.location + UnicodeText::utf16Length(replacement)));
    // Other text views skip the length limit, and their edits are not reported.
    if (textView.tag() != kTextViewTag) return true;
    const std::string text = textAfterEdit(range, replacement);
    // The limit applies to the whole text after the edit, so a full text still accepts a
    // replacement no longer than the selection. A refused edit returns before the owner hears of
    // it.
    if (UnicodeText::utf16Length(text) > static_cast<size_t>(maxLen())) return false;
    if (const auto owner = delegate()) owner->textViewContentChanged(text);
    checkSendBtnEnable(text);
    return true;
}

void HVFaceRichTextEditView::setFilled(bool filled) {
    // Both send buttons follow, shown or hidden, so a change of mode needs no fresh look at the
    // text.
    HVRichTextEditView::setFilled(filled);
    btnSend_->setEnabled(filled);
    if (btnNotice_) btnNotice_->setEnabled(filled);
}

void HVFaceRichTextEditView::setSendBtnEnabled(bool enabled) {
    // Changes the buttons alone, without going through setFilled.
    btnSend_->setEnabled(enabled);
    if (btnNotice_) btnNotice_->setEnabled(enabled);
}

void HVFaceRichTextEditView::setIsBroadcaseMode(bool on) {
    isBroadcaseMode_ = on;
    if (btnIsNotice_) btnIsNotice_->setSelected(on);
    btnSend_->setHidden(on);
    if (btnNotice_) btnNotice_->setHidden(!on);
}

std::vector<UIKeyCommand> HVFaceRichTextEditView::keyCommands() const {
    // The command presses the button that is visible, through the same handler as a tap. It
    // captures its own shared pointer, so it stays with the button chosen here even if the mode
    // changes later.
    const auto& shown = isBroadcaseMode_ && btnNotice_ ? btnNotice_ : btnSend_;
    if (!shown->isEnabled()) return {};
    return {{std::string(UIKeyCommand::inputReturn), UIKeyCommand::none,
             [shown] { shown->sendActionsForControlEvents(UIControl::touchUpInside); }}};
}

void HVFaceRichTextEditView::send() {
    // Disabling comes before the owner is told, so a second tap cannot send again, and whatever
    // state the owner sets during sendMsg is not overwritten afterwards.
    setSendBtnEnabled(false);
    if (const auto owner = delegate()) owner->sendMsg();
}

void HVFaceRichTextEditView::sendNotice() {
    setSendBtnEnabled(false);
    if (const auto owner = delegate()) owner->sendNotice();
}

void HVFaceRichTextEditView::pushFaceView() {
    // The bar gives up the input focus before the owner is asked for the face panel.
    resignResponder();
    if (const auto owner = delegate()) owner->pushFaceView();
}

void HVFaceRichTextEditView::showMenu() {
    resignResponder();
    // The dereference holds because only btnIsNotice_'s own handler calls this, and that button
    // exists in notice mode alone. The switch is not flipped here; that takes a call of
    // setIsBroadcaseMode.
    if (const auto owner = delegate()) owner->showMenu(*btnIsNotice_);
}

}  // namespace quenta

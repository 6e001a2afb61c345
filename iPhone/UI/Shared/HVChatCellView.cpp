/*
 * Draws one conversation message from an HVChatData model and turns touches on it into calls on
 * the screen's delegate. The parts are made once; each model then goes through setData to
 * resetViewsRect, which picks the own, received or system-line layout and takes the bubble's size
 * from the model. The highlight flag ties the menu to the layout: a long press sets it and lays
 * out again, and a chosen entry or the closing menu clears it. The view has to be owned by a
 * shared_ptr before its parts are made, because their callbacks hold it weakly.
 */
#include "iPhone/UI/Shared/HVChatCellView.h"

#include <cmath>

#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatExtendURLView.h"
#include "iPhone/UI/Shared/HVHypertext.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"
#include "iPhone/UI/Shared/RQImageCache.h"

namespace quenta {
namespace {

constexpr double kLabelFontSize = 12;
constexpr double kLineHeight = 20;
// Space kept under an attachment. The rule above a card's footer is drawn 40 above the bubble's
// bottom, so a card reserves 40 more than the plain 30.
constexpr double kCardBottomReserve = 70;
constexpr double kBottomReserve = 30;
constexpr double kLongPressSeconds = 0.5;

// What a card category adds to a bubble: the icon beside the title and the caption of the footer.
struct Card {
    int32_t category;
    const char* icon;
    const char* footer;
};
// These categories have to stay the same as those in hasCard of HVChatData.cpp. That function adds
// the footer's height to the model's size, while this table decides whether a footer is drawn, so
// a category in only one of them would leave an empty strip or a footer without room.
constexpr Card kCards[] = {
    {1, "ic_notice", "查看通知"},         {2, "ic_activity", "参与报名"}, {3, "ic_voting", "参与投票"},
    {4, "ic_Investigation", "参与调查"}, {7, "ic_audioConference.png", "查看会议"},
};

// Gives nullptr for a category without a card, which the layout uses as its test. The pointer
// leads into the constant table, so it stays valid for as long as the program runs.
const Card* cardOf(int32_t category) {
    for (const Card& card : kCards) {
        if (card.category == category) return &card;
    }
    return nullptr;
}

// One entry of the edit menu. The action string is its identity: showCopyMenu puts it into the
// menu item, and canPerformAction and performAction compare it by content with the string they are
// given.
struct MenuEntry {
    const char* title;
    const char* action;
};
constexpr MenuEntry kCopy{"复制", "copyMsg:"};
constexpr MenuEntry kResend{"重发", "resendMsg:"};
constexpr MenuEntry kFavorite{"收藏", "favMsg:"};
constexpr MenuEntry kDispatch{"转发", "dispatchMsg:"};
constexpr MenuEntry kReply{"回复", "replyMsg:"};
constexpr MenuEntry kSMSStatus{"短信状态", "querySMSSendStatus:"};
constexpr MenuEntry kWelcome{"设为欢迎消息", "addWelcomeMsgMenu:"};

std::shared_ptr<UILabel> greyLabel(UITextAlignment alignment) {
    auto label = std::make_shared<UILabel>();
    label->setBackgroundColor(std::nullopt);
    label->setTextAlignment(alignment);
    label->setFont(UIFont::systemFontOfSize(kLabelFontSize));
    label->setTextColor(UIColor::gray());
    return label;
}

}  // namespace

HVChatCellView::HVChatCellView(Rect frame) : UIView(frame) {}

// Attaches no gestures, so a view made this way has neither the long-press menu nor the card tap.
// The parts are made after make_shared because createMyselfView calls shared_from_this, which
// throws bad_weak_ptr while no shared_ptr owns the object, as in the constructor.
std::shared_ptr<HVChatCellView> HVChatCellView::initWithFrame(Rect frame) {
    auto view = std::make_shared<HVChatCellView>(frame);
    view->createMyselfView(frame);
    return view;
}

std::shared_ptr<HVChatCellView> HVChatCellView::initWithFrameChatData(Rect frame, std::shared_ptr<HVChatData> data) {
    return makeWithData<HVChatCellView>(frame, std::move(data));
}

// The menu observer captures a bare this, so it has to be removed before the object goes. A bubble
// destroyed while highlighted also empties the shared menu, whose entries were meant for it.
HVChatCellView::~HVChatCellView() {
    if (observingMenu_) NotificationCenter::defaultCenter().removeObserver(this);
    HVNotificationCenter::removeObserver(this);
    if (isHighlight_) UIMenuController::sharedMenuController().setMenuItems({});
}

// Subviews are added back to front: the bubble image goes in first so that the text and labels lie
// over it. The head picture and the send mark are added to the view itself, outside
// chatContentView_, so a long press on the head does not reach the bubble's menu gesture.
void HVChatCellView::createMyselfView(Rect frame) {
    std::weak_ptr<HVChatCellView> weakSelf = std::static_pointer_cast<HVChatCellView>(shared_from_this());
    imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
    // The view owns this delegate, so a strong pointer in the closure would make a cycle and the
    // view would never be freed.
    imageDelegate_->imageClick = [weakSelf](HVUIImageControl& control) {
        if (auto self = weakSelf.lock()) self->imageClick(control);
    };
    chatContentView_ = std::make_shared<UIView>(frame);
    addSubview(chatContentView_);
    backgroundImageView_ = std::make_shared<UIImageView>(frame);
    chatContentView_->addSubview(backgroundImageView_);
    textWithFaceView_ = std::make_shared<HVHypertextView>();
    textWithFaceView_->setOpenScreen(openerOfDelegate(self()));
    chatContentView_->addSubview(textWithFaceView_);
    titleLabel_ = greyLabel(UITextAlignment::left);
    chatContentView_->addSubview(titleLabel_);
    timeLabel_ = greyLabel(UITextAlignment::right);
    chatContentView_->addSubview(timeLabel_);
    icNoticeImageView_ = std::make_shared<UIImageView>();
    chatContentView_->addSubview(icNoticeImageView_);
    headerPhoto_ = HVUIImageControl::initWithFrameAndImageType({}, HVUIImageControl::kHeadType);
    headerPhoto_->setDelegate(imageDelegate_);
    headerPhoto_->setResponseDelegateFirst(true);
    addSubview(headerPhoto_);
    auto headPress = std::make_shared<UILongPressGestureRecognizer>();
    headPress->setMinimumPressDuration(kLongPressSeconds);
    headPress->addTarget(this, [weakSelf](UIGestureRecognizer& recognizer) {
        if (auto self = weakSelf.lock()) self->atContacter(recognizer);
    });
    headerPhoto_->addGestureRecognizer(headPress);
    sendStateImageView_ = std::make_shared<UIImageView>();
    addSubview(sendStateImageView_);
    // Made here but not yet in the view tree; layOutOwn puts it on the send mark while a message
    // is under way.
    sendingActivity_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    sendingActivity_->setFrame({0, 0, 18, 18});
}

// makeWithData calls this after setData, because the model's category decides whether the bubble
// takes a tap. The long press is added in either case.
void HVChatCellView::addGestures() {
    std::weak_ptr<HVChatCellView> weakSelf = std::static_pointer_cast<HVChatCellView>(shared_from_this());
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(kLongPressSeconds);
    press->addTarget(this, [weakSelf](UIGestureRecognizer& recognizer) {
        if (auto self = weakSelf.lock()) self->showCopyMenu(recognizer);
    });
    chatContentView_->addGestureRecognizer(press);
    if (data_ && data_->category != 0) {
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget(this, [weakSelf](UIGestureRecognizer& recognizer) {
            auto self = weakSelf.lock();
            if (self && recognizer.state() == UIGestureRecognizer::State::ended) self->tapGestrue();
        });
        chatContentView_->addGestureRecognizer(tap);
    }
    chatContentView_->setUserInteractionEnabled(true);
}

// Models are compared by pointer, so a model changed in place needs resetViewsRect instead. A null
// model is stored without a new layout.
void HVChatCellView::setData(std::shared_ptr<HVChatData> data) {
    if (data == data_) return;
    data_ = std::move(data);
    if (!data_) return;
    if (data_->contentType == HVChatData::kURLContent) {
        if (!extendView_) {
            // The link card is made for the first link message and kept for later ones. The
            // model's height includes the title line, which is taken off because the card starts
            // beneath it; layOutContent then sets the final place.
            const Size size = data_->currSize();
            extendView_ = std::make_shared<HVChatExtendURLView>(Rect{13, 0, size.width, size.height - HVChatData::kTitleLineHeight});
            extendView_->setOpenScreen(openerOfDelegate(self()));
            chatContentView_->addSubview(extendView_);
        }
    } else if (data_->contentType == HVChatData::kText || data_->contentType == HVChatData::kAttachment) {
        // The text is handed over here, ahead of the layout, which only places and sizes the text
        // view.
        textWithFaceView_->setHypertext(data_->hyperText());
    }
    resetViewsRect();
}

// The attached picture is made when a message first needs it, and layOutAttachment copies tag() to
// it, so the tag may be set before or after that.
void HVChatCellView::setMyTag(int tag) {
    setTag(tag);
    headerPhoto_->setTag(tag);
    if (attachementPhoto_) attachementPhoto_->setTag(tag);
}

void HVChatCellView::setHeaderType(int imageType) { headerPhoto_->setImageType(imageType); }

// Changes the flag only. The bubble image follows at the next resetViewsRect, so callers lay out
// again afterwards.
void HVChatCellView::setHighlight(bool highlight) {
    isHighlight_ = highlight;
    if (!highlight) UIMenuController::sharedMenuController().setMenuItems({});
}

void HVChatCellView::resetViewsRect() {
    if (!data_) return;
    // Fractions are cut off and narrow frames widened: 320.7 gives 320, and 250 gives 300.
    const double width = std::max(std::floor(frame().size.width), kMinimumWidth);
    const double head = data_->headerImage ? kHeadSize : 0;
    const Size size = data_->currSize();
    // addTapView makes its footer views anew at each layout, so the former ones go first or they
    // would pile up. The list is copied because removing a subview changes the list being walked.
    for (const auto& old : std::vector(backgroundImageView_->subviews())) old->removeFromSuperview();
    if (data_->type == HVChatData::kOwn || data_->type == HVChatData::kReceived) {
        // A system line shown earlier in this view has hidden these parts, so they are turned on
        // again.
        backgroundImageView_->setHidden(false);
        titleLabel_->setHidden(false);
        timeLabel_->setHidden(false);
        headerPhoto_->setImageTag(kHeadImageTag);
        headerPhoto_->setHidden(false);
        headerPhoto_->setResourceID(data_->headerImage.value_or(""));
        timeLabel_->setText(data_->createTime().value_or(""));
        titleLabel_->setText(data_->title);
        if (data_->type == HVChatData::kOwn) {
            layOutOwn(width, head, size);
        } else {
            layOutReceived(width, head, size);
        }
    } else if (data_->type == HVChatData::kSystemLine) {
        layOutSystemLine(size);
    }
    // The view keeps its place in the row: a conversation screen puts it under the row's day line,
    // and laying it out again (highlighting it for its menu) must not move it over that line.
    setFrame({frame().origin, {width, size.height}});
    chatContentView_->setFrame({0, 0, width, size.height});
}

// Places the parts from the right edge inwards. With width 320, head 40 and content 200 by 60, the
// head picture starts at 273, x is 46, the bubble spans 39 to 269, the send mark sits at 16 and 20
// down, and the text starts at 51.
void HVChatCellView::layOutOwn(double width, double head, Size size) {
    headerPhoto_->setFrame({width - head - 7, 0, kHeadSize, kHeadSize});
    const double x = width - head - 34 - size.width;
    const auto images = RQImageCache::getInstance();
    backgroundImageView_->setImage(isHighlight_ ? images->chatPopBgMyHighlight() : images->chatPopBgMy());
    backgroundImageView_->setFrame({x - 7, 0, size.width + 30, size.height});
    // The layout starts from no spinner and no mark, so a message sent again after a failure does
    // not show both.
    sendingActivity_->removeFromSuperview();
    sendingActivity_->stopAnimating();
    sendStateImageView_->setHidden(data_->sendState == SendState::sent);
    sendStateImageView_->setImage(nullptr);
    if (data_->sendState == SendState::failed) {
        sendStateImageView_->setImage(images->msgStatusSendFailed());
    } else if (data_->sendState != SendState::sent) {
        sendStateImageView_->addSubview(sendingActivity_);
        sendingActivity_->startAnimating();
    }
    sendStateImageView_->setFrame({x - 30, (size.height - 20) / 2, 20, 20});
    timeLabel_->setFrame({width - head - 70, 0, 40, kLineHeight});
    // The title may take the content width less 50, which keeps it clear of the time. With the
    // numbers above it ends at 201 at the latest, and the time starts at 210.
    const double titleWidth =
        sizeWithFont(data_->title, titleLabel_->font(), {size.width - 40 - 10, kLineHeight}, UILineBreakMode::wordWrap).width;
    titleLabel_->setFrame({x + 5, 0, titleWidth, kLineHeight});
    layOutContent(x + 5, size);
}

// Places the parts from the left edge, so the row's width plays no part. With head 40 and content
// 200 wide, the bubble spans 50 to 280, the text and title start at 66, the title ends by 216 and
// the time starts at 225.
void HVChatCellView::layOutReceived(double width, double head, Size size) {
    (void)width;
    headerPhoto_->setFrame({7, 0, kHeadSize, kHeadSize});
    const auto images = RQImageCache::getInstance();
    backgroundImageView_->setImage(isHighlight_ ? images->chatPopBgOthersHighlight() : images->chatPopBgOthers());
    backgroundImageView_->setFrame({head + 10, 0, size.width + 30, size.height});
    sendStateImageView_->setHidden(true);
    timeLabel_->setFrame({head + size.width - 15, 0, 40, kLineHeight});
    titleLabel_->setLineBreakMode(UILineBreakMode::tailTruncation);
    const double titleWidth =
        sizeWithFont(data_->title, titleLabel_->font(), {size.width - 40 - 10, kLineHeight}, UILineBreakMode::tailTruncation).width;
    titleLabel_->setFrame({head + 26, 0, titleWidth, kLineHeight});
    layOutContent(head + 26, size);
}

// Both side layouts call this last, because it reads frames they have set: the card icon is placed
// after the title's frame, and addTapView measures the bubble's.
void HVChatCellView::layOutContent(double contentX, Size size) {
    // The attachment controls are made on demand and kept, so one left from an earlier message has
    // to be hidden. Each may still be null.
    const auto hideAttachments = [this] {
        if (attachementPhoto_) attachementPhoto_->setHidden(true);
        if (voiceControl_) voiceControl_->setHidden(true);
        if (fileControl_) fileControl_->setHidden(true);
    };
    if (data_->contentType == HVChatData::kURLContent) {
        textWithFaceView_->setHidden(true);
        icNoticeImageView_->setHidden(true);
        hideAttachments();
        if (extendView_) {
            extendView_->setHidden(false);
            extendView_->setFrame({contentX, 20, size.width, size.height - HVChatData::kTitleLineHeight});
            extendView_->setContent(data_->urlContent());
        }
        // The content may still be on its way when the card is first drawn; the observer fills it
        // in on arrival.
        observeContentUpdates();
        return;
    }
    if (data_->contentType != HVChatData::kText && data_->contentType != HVChatData::kAttachment) return;
    if (extendView_) extendView_->setHidden(true);
    textWithFaceView_->setHidden(false);
    const Size textSize = data_->hyperText() ? data_->hyperText()->curSize() : Size{};
    textWithFaceView_->setFrame({{contentX, 20}, textSize});
    double bottomReserve = kBottomReserve;
    if (const Card* card = cardOf(data_->category)) {
        icNoticeImageView_->setImage(UIImage::imageNamed(card->icon));
        icNoticeImageView_->setFrame({titleLabel_->frame().maxX() + 5, 4, 12, 12});
        icNoticeImageView_->setHidden(false);
        addTapView(card->footer);
        bottomReserve = kCardBottomReserve;
    } else {
        icNoticeImageView_->setHidden(true);
    }
    // All three are hidden first and layOutAttachment then shows the one that fits, so no two are
    // visible together.
    hideAttachments();
    if (!data_->attachementResID.empty()) layOutAttachment(contentX, size, bottomReserve);
}

// Tests for a picture first, then for voice, and treats anything else as a file. Each control is
// made at its first use and afterwards only given new values.
void HVChatCellView::layOutAttachment(double contentX, Size size, double bottomReserve) {
    if (data_->hasPicture()) {
        if (!attachementPhoto_) {
            attachementPhoto_ = HVUIImageControl::initWithFrameAndImageType({}, HVUIImageControl::kPictureType);
            attachementPhoto_->setDelegate(imageDelegate_);
            chatContentView_->addSubview(attachementPhoto_);
        }
        const Size picture = data_->attachementSize();
        attachementPhoto_->setTag(tag());
        attachementPhoto_->setImageTag(kPictureImageTag);
        attachementPhoto_->setHidden(false);
        attachementPhoto_->setResourceID(data_->attachementResID);
        // A reused bubble keeps its control: the upload's ring goes once the send has ended.
        if (data_->sendState != SendState::sending && !attachementPhoto_->isLoading()) attachementPhoto_->hideloadingView();
        // The picture ends 10 above the bubble's bottom, or 50 above it with a card. For a height
        // of 200 and a picture 100 high, the top is 200 - 30 - 100 + 20 = 90 and the bottom 190;
        // with a card they are 50 and 150, clear of the footer's rule at 160.
        attachementPhoto_->setFrame({contentX, size.height - bottomReserve - picture.height + 20, picture.width - 10, picture.height});
    } else if (data_->isVoice()) {
        if (!voiceControl_) {
            voiceControl_ = HVUIVoiceControl::initWithAction(1, data_->attachFileName(), data_->attachFileSize(),
                                                             data_->type == HVChatData::kOwn ? 2 : 1);
            chatContentView_->addSubview(voiceControl_);
        } else {
            voiceControl_->setFileName(data_->attachFileName());
        }
        voiceControl_->setResourceId(data_->attachementResID);
        voiceControl_->setMimeType(data_->mimeType);
        voiceControl_->updateState();
        voiceControl_->setHidden(false);
        voiceControl_->setFrame({contentX, 20, HVChatExtendURLView::kWidth, HVChatData::kVoiceHeight});
        // The voice control takes the place under the title, so the text moves from 20, where
        // layOutContent had put it, down to 54.
        textWithFaceView_->setFrame({contentX - 5, 54, size.width, size.height});
    } else {
        if (!fileControl_) {
            fileControl_ = HVUIFileControl::initWithActionFileNameAndSize(HVUIFileControl::kActionOpen, data_->attachFileName(),
                                                                          data_->attachFileSize());
            // The actions are built on a weak pointer to this view, since the view owns the
            // control that holds them.
            fileControl_->setActions(documentScreenActions(openerOfDelegate(self())));
            chatContentView_->addSubview(fileControl_);
        } else {
            fileControl_->setFileName(data_->attachFileName());
            fileControl_->setFileSize(data_->attachFileSize());
        }
        fileControl_->setMsgServerId(data_->serverID);
        fileControl_->setResourceId(data_->attachementResID);
        fileControl_->setMimeType(data_->mimeType);
        fileControl_->updateState();
        fileControl_->setHidden(false);
        // Measured from the bottom, so it stays below the text: a height of 150 puts it at 90, or
        // at 50 when a card's footer is reserved.
        fileControl_->setFrame({contentX, size.height - bottomReserve - 30, HVChatExtendURLView::kWidth, HVChatData::kFileHeight});
    }
}

// Shows only the text, without bubble, names or head picture. It sits 10 from the top, and its
// height is the model's less the same 10.
void HVChatCellView::layOutSystemLine(Size size) {
    backgroundImageView_->setHidden(true);
    sendStateImageView_->setHidden(true);
    titleLabel_->setHidden(true);
    timeLabel_->setHidden(true);
    headerPhoto_->setHidden(true);
    if (attachementPhoto_) attachementPhoto_->setHidden(true);
    icNoticeImageView_->setHidden(true);
    textWithFaceView_->setHidden(false);
    // Centres the text in a band 228 wide that starts at 48: a width of 100 gives (228 - 100) / 2
    // + 48 = 112, so the middle is at 162 whatever the width.
    textWithFaceView_->setFrame({(228 - size.width) / 2 + 48, 10, size.width, size.height - 10});
}

// Draws the footer into the bubble image, so the bubble's frame has to be set beforehand.
// Everything is placed from the bottom edge, and received bubbles shift it 6 to the right.
void HVChatCellView::addTapView(const std::string& title) {
    const Size bubble = backgroundImageView_->frame().size;
    const double offset = data_->type == HVChatData::kOwn ? 0 : 6;
    auto line = std::make_shared<UIImageView>(UIImage::imageNamed("dialogBoxLine.png"));
    line->setFrame({offset + 2, bubble.height - 40, bubble.width - 10, 2});
    backgroundImageView_->addSubview(line);
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_in.png"));
    arrow->setFrame({bubble.width - 20 + offset, bubble.height - 28, 10, 14});
    backgroundImageView_->addSubview(arrow);
    auto button = std::make_shared<UIButton>(Rect{offset, bubble.height - 28, 70, 14});
    button->setTitle(title, UIControl::normal);
    button->setTitleColor(UIColor::rgba(0, 0, 0), UIControl::normal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    // The button serves only as a caption; the tap is taken by the gesture that addGestures puts
    // on chatContentView_.
    button->setUserInteractionEnabled(false);
    backgroundImageView_->addSubview(button);
}

// Runs at each layout of a link message, so it drops the former registration first; otherwise one
// arrival would call several handlers.
void HVChatCellView::observeContentUpdates() {
    HVNotificationCenter::removeObserver(this, HVChatData::kURLMessageContentUpdate);
    std::weak_ptr<HVChatCellView> weakSelf = std::static_pointer_cast<HVChatCellView>(shared_from_this());
    HVNotificationCenter::addObserver(
        this,
        [weakSelf](const Notification& notification) {
            auto self = weakSelf.lock();
            const auto* model = std::any_cast<std::shared_ptr<HVChatData>>(&notification.object());
            // Each registered link bubble hears of every model's content, so the handler goes on
            // only for the model it shows now. The cast gives null unless the posted object is
            // exactly a shared_ptr<HVChatData>. Only the card is refilled; the bubble keeps its
            // size.
            if (!self || !model || *model != self->data_ || !self->extendView_) return;
            self->extendView_->setContent(self->data_->urlContent());
        },
        HVChatData::kURLMessageContentUpdate);
}

// Answers from the mask bits alone. The message's kind and text are weighed earlier, in
// showCopyMenu, which decides what is listed; the forward and reply actions are accepted here
// without a bit.
bool HVChatCellView::canPerformAction(const std::string& action, const void* /*sender*/) const {
    if (action == kCopy.action) return (contextMenuFlag_ & kMenuCopy) != 0;
    if (action == kResend.action) return (contextMenuFlag_ & kMenuResend) != 0;
    if (action == kFavorite.action) return (contextMenuFlag_ & kMenuFavorite) != 0;
    if (action == kSMSStatus.action) return (contextMenuFlag_ & kMenuSMSStatus) != 0;
    if (action == kWelcome.action) return (contextMenuFlag_ & kMenuWelcome) != 0;
    return action == kDispatch.action || action == kReply.action;
}

void HVChatCellView::performAction(const std::string& action) {
    if (action == kCopy.action) return copyMsg();
    if (action == kResend.action) return resendMsg();
    if (action == kFavorite.action) return favMsg();
    if (action == kDispatch.action) return dispatchMsg();
    if (action == kReply.action) return replyMsg();
    if (action == kSMSStatus.action) return querySMSSendStatus();
    if (action == kWelcome.action) return addWelcomeMsgMenu();
}

// A long press reports several states, and only its beginning opens the menu, so one press opens
// it once.
void HVChatCellView::showCopyMenu(UIGestureRecognizer& recognizer) {
    if (recognizer.state() != UIGestureRecognizer::State::began || !data_) return;
    // The flag keeps a second press from registering again while the menu is still up;
    // menuWillHide clears it.
    if (!observingMenu_) {
        observingMenu_ = true;
        NotificationCenter::defaultCenter().addObserver(this, UIMenuControllerWillHideMenuNotification,
                                                        [this](const Notification&) { menuWillHide(); });
    }
    if (auto screen = delegate(); screen && screen->hiddenAllInput) screen->hiddenAllInput();
    const int32_t kind = data_->type;
    const bool ownOrReceived = kind == HVChatData::kOwn || kind == HVChatData::kReceived;
    std::vector<UIMenuItem> items;
    const auto offer = [&items](const MenuEntry& entry, bool shown) {
        if (shown) items.push_back({entry.title, entry.action});
    };
    // An entry needs both its mask bit and a fitting message, except forwarding, which has no bit
    // and depends on the category alone. For a received text of category 0 and the mask 0x09, the
    // menu lists copy, forward and reply.
    offer(kCopy, !data_->msgText.empty() && (contextMenuFlag_ & kMenuCopy));
    offer(kResend, kind == HVChatData::kOwn && (contextMenuFlag_ & kMenuResend));
    offer(kFavorite, (contextMenuFlag_ & kMenuFavorite) && kind != HVChatData::kSystemLine);
    offer(kDispatch, data_->category == 0);
    offer(kReply, (contextMenuFlag_ & kMenuReply) && ownOrReceived);
    offer(kSMSStatus, (contextMenuFlag_ & kMenuSMSStatus) != 0);
    offer(kWelcome, (contextMenuFlag_ & kMenuWelcome) != 0);
    // The edit menu sends its actions to the first responder, so the view has to become it before
    // the menu shows.
    becomeFirstResponder();
    const Point touch = recognizer.locationInView(this);
    // The bubble's frame is relative to chatContentView_, which resetViewsRect keeps at the view's
    // origin, so its centre can be combined with a touch point in the view's own coordinates.
    const Rect target{{backgroundImageView_->frame().center().x, touch.y - 30}, {0, 0}};
    std::weak_ptr<HVChatCellView> weakSelf = std::static_pointer_cast<HVChatCellView>(shared_from_this());
    // The menu is opened in a later turn of the main queue, after the highlighted layout below. A
    // view that is gone by then opens nothing.
    Dispatch::async_main([weakSelf, items = std::move(items), target] {
        auto self = weakSelf.lock();
        if (!self) return;
        auto& menu = UIMenuController::sharedMenuController();
        menu.setMenuItems(items);
        menu.setTargetRect(target, self);
        menu.setMenuVisible(true, true);
    });
    setHighlight(true);
    resetViewsRect();
}

// Runs when the menu closes, with or without a choice. The observer is taken off again so that a
// bubble listens only while its own menu is up.
void HVChatCellView::menuWillHide() {
    if (observingMenu_) NotificationCenter::defaultCenter().removeObserver(this, UIMenuControllerWillHideMenuNotification);
    observingMenu_ = false;
    endHighlight();
}

void HVChatCellView::endHighlight() {
    setHighlight(false);
    resetViewsRect();
}

// Like the other menu actions it reads data_ directly, relying on showCopyMenu, which opens no
// menu without a model.
void HVChatCellView::copyMsg() {
    endHighlight();
    if (!data_->msgText.empty()) UIPasteboard::generalPasteboard().setString(data_->msgText);
}

// The highlight ends before the screen is called, so the bubble is back to its plain look whatever
// the screen then does. Without a delegate or a handler, that is all that happens.
void HVChatCellView::resendMsg() {
    endHighlight();
    if (auto screen = delegate(); screen && screen->resendMsg) screen->resendMsg(data_);
}

void HVChatCellView::favMsg() {
    endHighlight();
    if (auto screen = delegate(); screen && screen->favMsg) screen->favMsg(data_->serverID);
}

void HVChatCellView::dispatchMsg() {
    endHighlight();
    if (auto screen = delegate(); screen && screen->dispatchMsg) screen->dispatchMsg(data_);
}

void HVChatCellView::replyMsg() {
    endHighlight();
    if (auto screen = delegate(); screen && screen->replyMsg) screen->replyMsg(data_);
}

void HVChatCellView::querySMSSendStatus() {
    endHighlight();
    if (auto screen = delegate(); screen && screen->querySMSSendStatus) screen->querySMSSendStatus(data_->serverID);
}

void HVChatCellView::addWelcomeMsgMenu() {
    endHighlight();
    if (auto screen = delegate(); screen && screen->addWelcomeMsg) screen->addWelcomeMsg(data_->serverID);
}

void HVChatCellView::tapGestrue() {
    if (auto screen = delegate(); screen && screen->showActivity && data_) screen->showActivity(data_->refId, data_->category);
}

void HVChatCellView::atContacter(UIGestureRecognizer& recognizer) {
    if (recognizer.state() != UIGestureRecognizer::State::began) return;
    if (auto screen = delegate(); screen && screen->atContacter) screen->atContacter(*headerPhoto_);
}

// One delegate serves both picture controls, so the image tag set during layout tells which was
// touched. A control with another tag, or a handler left empty, is ignored.
void HVChatCellView::imageClick(HVUIImageControl& control) {
    auto screen = delegate();
    if (!screen) return;
    if (control.imageTag() == kPictureImageTag && screen->showMsgImage) {
        screen->showMsgImage(control);
    } else if (control.imageTag() == kHeadImageTag && screen->showContacterDetail) {
        screen->showContacterDetail(control);
    }
}

}  // namespace quenta

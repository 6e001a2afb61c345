/*
 * Lays out one group message as a row: sender, category icon, day, head picture, text or link
 * card, and an attachment. Measuring and drawing share a display model cached on the message, so
 * the height given to the table matches what build places. Taps, opened screens and menu choices
 * go out through a weakly held delegate and do nothing once it is gone. A long press offers
 * copying plus one further action chosen by whoever creates the view.
 */
#include "iPhone/UI/Groups/HVUIMessageView.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"
#include "iPhone/UI/Shared/GroupMemberRules.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatExtendURLView.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"

namespace quenta {

namespace {
constexpr int kHeadImageTag = 1;
constexpr int kVoiceOnLeft = 1;
constexpr double kMessageLongPressSeconds = 0.2;

// The display model for the list's width, reused when it was made for it.
const std::shared_ptr<HVChatData>& displayData(HVModelMessage& message) {
    // The sender is filled in first because the model is made from a copy of the message taken
    // below. A later change to the message does not reach a model that already has the right
    // width.
    if (!message.address) message.address = HVUIMessageView::kSystemSender;
    if (!message.chatData || message.chatData->maxWidth != HVUIMessageView::kContentWidth) {
        message.chatData = HVChatData::initWithMsg(std::make_shared<const HVModelMessage>(message),
                                                   HVUIMessageView::kContentWidth);
    }
    return message.chatData;
}
}  // namespace

// A content height of 80 gives a row of 90, unless kMinimumHeight is larger. A message without a
// model gets the minimum, and no message gives 0. The call may write the address and the model
// into the message.
double HVUIMessageView::getViewHeight(const std::shared_ptr<HVModelMessage>& message) {
    if (!message) return 0;
    const auto& data = displayData(*message);
    return std::max(data ? data->currSize().height + 10 : 0, kMinimumHeight);
}

std::string HVUIMessageView::getStringWithNormalDate(int64_t millis) {
    // "MM-dd HH:mm" cut to its day.
    return CoreUtils::getMonthDayStringWithDateEx2(CoreUtils::getDateFormatWithLong(millis)).substr(0, 5);
}

// Categories not listed, such as 5, give an empty name, and build then sets no image on the icon
// view.
std::string HVUIMessageView::categoryIcon(int64_t category) {
    switch (category) {
        case 1: return "ic_notice.png";
        case 2: return "ic_activity.png";
        case 3: return "ic_voting.png";
        case 4: return "ic_Investigation.png";
        case 7: return "ic_audioConference.png";
        default: return "";
    }
}

// A null message leaves the view empty; the menu methods check for that case again.
HVUIMessageView::HVUIMessageView(Rect frame, std::shared_ptr<HVModelMessage> message,
                                 std::weak_ptr<HVUIMessageViewDelegate> delegate, MenuItem menuItem)
    : UIView(frame), message_(std::move(message)), delegate_(std::move(delegate)), menuItem_(menuItem) {
    if (message_) build();
}

HVUIMessageView::~HVUIMessageView() = default;

// The opener captures the weak delegate rather than this view, so the link, text and file views
// can keep it without depending on this view's lifetime.
ScreenOpener HVUIMessageView::openerOfOwner() const {
    return [delegate = delegate_](std::shared_ptr<UIViewController> screen) {
        if (const auto owner = delegate.lock(); owner && owner->openScreen) owner->openScreen(std::move(screen));
    };
}

// Title and head picture are written into the model first, since the label, the icon position and
// the head control below read them from there.
void HVUIMessageView::build() {
    const auto data = displayData(*message_);
    if (!data) return;
    // One delegate serves both the head picture and a picture attachment, so taps on either reach
    // the owner's imageClick.
    imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
    imageDelegate_->imageClick = [delegate = delegate_](HVUIImageControl& control) {
        if (const auto owner = delegate.lock(); owner && owner->imageClick) owner->imageClick(control);
    };

    // The sender: the user, a member of the open group, or nobody known. A member's number stands
    // in for a missing name only where the group shows numbers to the user.
    const std::string address = message_->address.value_or("");
    if (address == HVSettings::getInstance()->loginMobileNumber()) {
        const auto card = HVMyselfCardDataManager().findMySelfCard();
        data->title = "我";
        data->headerImage = card && card->headerPhotoResID ? *card->headerPhotoResID : std::string();
    } else if (const auto member = HVMessageGroupBuzManager().getMemberByMobile(address)) {
        const auto group = HVMessageGroupBuzManager().getCurrentMsgGroup();
        // With no current group, numbers count as visible.
        const bool numberShown = !group || GroupMemberRules::numbersVisible(*group);
        const std::string name = member->name().value_or("");
        // A non-empty name is used as it is. With an empty name, the login name is shown in the
        // form shownIdentifier gives it, but only where numbers are visible; otherwise the title
        // stays empty.
        data->title = !name.empty() || !numberShown ? name : ReceivedName::shownIdentifier(member->loginName().value_or(""));
        data->headerImage = member->headerResID().value_or("");
    } else {
        // The model may be left from an earlier build, so an old title and picture have to be
        // cleared, not just skipped.
        data->title.clear();
        data->headerImage = std::string();
    }

    titleLabel_ = std::make_shared<UILabel>(Rect{60, 10, 120, 12});
    titleLabel_->setFont(UIFont::systemFontOfSize(12));
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setText(data->title);
    addSubview(titleLabel_);
    if (message_->category) {
        // The icon follows the title with a gap of 5 points: the label starts at 60, so a title 48
        // wide puts the icon at 113. The measuring width of 120 matches the label's own.
        const double width = sizeWithFont(data->title, titleLabel_->font(), {120, 12}).width;
        categoryView_ = std::make_shared<UIImageView>(Rect{65 + width, 10, 12, 12});
        const std::string icon = categoryIcon(*message_->category);
        if (!icon.empty()) categoryView_->setImage(UIImage::imageNamed(icon));
        addSubview(categoryView_);
    }
    const std::string day = getStringWithNormalDate(message_->date.value_or(0));
    data->setCreateTime(day);
    dateLabel_ = std::make_shared<UILabel>(Rect{190, 10, 120, 12});
    dateLabel_->setFont(UIFont::systemFontOfSize(11));
    dateLabel_->setTextColor(Palette::rgb(178, 178, 178));
    dateLabel_->setTextAlignment(UITextAlignment::right);
    dateLabel_->setBackgroundColor(std::nullopt);
    dateLabel_->setText(day);
    addSubview(dateLabel_);

    headPicture_ = HVUIImageControl::initWithFrameImageTypeAndResourceID({10, 10, 40, 40}, HVUIImageControl::kHeadType,
                                                                         data->headerImage.value_or(""));
    headPicture_->setTag(tag());
    headPicture_->setImageTag(kHeadImageTag);
    headPicture_->setDelegate(imageDelegate_);
    addSubview(headPicture_);

    const Size size = data->currSize();
    // The content starts below the title line. For a model height of 80 it runs from 27 to 77,
    // inside a row at least 90 high.
    const Rect content{60, 27, size.width, size.height - 30};
    if (data->contentType == HVChatData::kURLContent) {
        auto link = std::make_shared<HVChatExtendURLView>(content);
        link->setOpenScreen(openerOfOwner());
        link->setContent(data->urlContent());
        addSubview(link);
    } else {
        auto text = std::make_shared<HVHypertextView>(content);
        text->setOpenScreen(openerOfOwner());
        text->setHypertext(data->hyperText());
        addSubview(text);
    }
    // addAttachment reads the model straight from the message, which is why it can only run after
    // displayData has made one.
    if (message_->attachResID && !message_->attachResID->empty()) addAttachment(size.height);

    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(kMessageLongPressSeconds);
    press->addTarget(this, [this](UIGestureRecognizer& recognizer) { showMenu(recognizer); });
    addGestureRecognizer(press);
}

// A picture is placed from the top, under the text: text 40 high puts it at 70, and no text puts
// it at 30. Voice and file controls are placed from the bottom instead, so that they end at
// contentBottom, the model's full height.
void HVUIMessageView::addAttachment(double contentBottom) {
    const auto& data = message_->chatData;
    if (data->hasPicture()) {
        const double textHeight = data->hyperText() ? data->hyperText()->curSize().height : 0;
        auto picture = HVUIImageControl::initWithFrameAndImageType({}, HVUIImageControl::kPictureType);
        picture->setTag(tag());
        picture->setResourceID(data->attachementResID);
        picture->setDelegate(imageDelegate_);
        picture->setFrame({60, textHeight + 30, data->attachementSize().width, data->attachementSize().height});
        attachmentView_ = picture;
    } else if (data->isVoice()) {
        auto voice = HVUIVoiceControl::initWithAction(HVUIFileControl::kActionOpen, data->attachFileName(),
                                                      data->attachFileSize(), kVoiceOnLeft);
        voice->setResourceId(data->attachementResID);
        voice->setMimeType(data->mimeType);
        voice->updateState();
        voice->setFrame({60, contentBottom - HVChatData::kVoiceHeight, 200, HVChatData::kVoiceHeight});
        attachmentView_ = voice;
    } else {
        auto file = HVUIFileControl::initWithActionFileNameAndSize(HVUIFileControl::kActionOpen, data->attachFileName(),
                                                                  data->attachFileSize());
        file->setActions(documentScreenActions(openerOfOwner()));
        file->setResourceId(data->attachementResID);
        file->setMimeType(data->mimeType);
        file->updateState();
        file->setFrame({60, contentBottom - HVChatData::kFileHeight, 200, HVChatData::kFileHeight});
        attachmentView_ = file;
    }
    addSubview(attachmentView_);
}

void HVUIMessageView::showMenu(UIGestureRecognizer& recognizer) {
    // A long press reports further states as the finger moves and lifts; acting on the first one
    // alone opens the menu once per press.
    if (recognizer.state() != UIGestureRecognizer::State::began) return;
    // A message without text gets no menu at all, so the second action is not offered for it
    // either.
    if (!message_ || message_->msgText.value_or("").empty()) return;
    // The system menu asks the first responder which actions it supports, and canPerformAction
    // answers for this view.
    becomeFirstResponder();
    const Point touch = recognizer.locationInView(this);
    // The target is a point at the row's horizontal middle, 30 above the touch. In a row 320 wide,
    // a touch at y 50 gives (160, 20).
    const Rect target{{bounds().size.width / 2, touch.y - 30}, {0, 0}};
    // The menu opens in a later turn of the main queue, and a reload may have dropped this row by
    // then. The block therefore holds the view weakly and carries its own copy of the menu item.
    std::weak_ptr<UIView> weak = weak_from_this();
    Dispatch::async_main([weak, target, item = menuItem_] {
        const auto view = weak.lock();
        if (!view) return;
        auto& menu = UIMenuController::sharedMenuController();
        menu.setMenuItems({{"复制", kCopyAction}, {item.title, item.action}});
        menu.setTargetRect(target, view);
        menu.setMenuVisible(true, true);
    });
}

// Refusing other actions keeps the system's standard edit commands out of the menu.
bool HVUIMessageView::canPerformAction(const std::string& action, const void*) const {
    return action == kCopyAction || action == menuItem_.action;
}

void HVUIMessageView::performAction(const std::string& action) {
    if (!message_) return;
    if (action == kCopyAction) {
        const std::string text = message_->msgText.value_or("");
        if (!text.empty()) UIPasteboard::generalPasteboard().setString(text);
        return;
    }
    // Copying needs no delegate and has already returned; the other action does need one.
    const auto owner = delegate_.lock();
    if (!owner || action != menuItem_.action) return;
    // The action is known to be this view's own item here, so anything but the favourite action
    // goes to removeWelcomeMsg. A callback the owner left unset, or a message without a server id,
    // makes the choice do nothing.
    const auto& answer = action == kFavoriteAction ? owner->favMsg : owner->removeWelcomeMsg;
    if (answer && message_->serverID) answer(*message_->serverID);
}

// The message list calls this for a tapped picture. A control without a resource id opens nothing,
// for example the head picture of an unknown sender, whose id build sets to empty.
void showPictureViewer(UIViewController& owner, HVUIImageControl& picture) {
    if (picture.resourceID().empty()) return;
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(picture.resourceID());
    owner.presentViewController(std::make_shared<UINavigationController>(viewer), true);
}

}  // namespace quenta

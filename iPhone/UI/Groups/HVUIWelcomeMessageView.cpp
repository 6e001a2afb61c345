/*
 * Draws one welcome message as a chat entry and works out how tall its row must be. An entry is
 * built once by `create` and refilled by `showMessage`, while the static `getViewHeight` measures
 * with the same helper, so the row and the text inside it agree. Both fill in a missing address
 * first, because the sender is looked up by it. A long press runs `showMenu`, the menu asks
 * `canPerformAction`, and the chosen item ends in `performAction`, which copies the text or calls
 * `onRemove`.
 */
#include "iPhone/UI/Groups/HVUIWelcomeMessageView.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelMySelfCard.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DateFormatter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

namespace {
constexpr const char* kSystemAddress = "系统消息";
constexpr double kWelcomeLongPressSeconds = 0.2;
// Shared by the text label and by `textHeight`; with two different fonts the measured height would
// no longer fit the drawn text.
const UIFont kWelcomeTextFont = UIFont::systemFontOfSize(15);

// A missing address is compared as empty text.
bool isOwnMessage(const HVModelMessage& message) {
    return message.address.value_or("") == HVSettings::getInstance()->loginMobileNumber();
}

std::shared_ptr<HVModelMessageGroupMember> senderOf(const HVModelMessage& message) {
    return HVMessageGroupBuzManager().getMemberByMobile(message.address);
}

// Writes into the message itself, so everyone sharing it sees the address afterwards. An address
// that is already there stays, which makes repeated calls harmless.
void giveAddress(HVModelMessage& message) {
    if (message.address.value_or("").empty()) message.address = kSystemAddress;
}

// Measures with a temporary label as wide as the real one. Zero lines means no line limit, so long
// text wraps, and 10000 only caps the height offered to it.
double textHeight(const std::string& text) {
    auto measure = std::make_shared<UILabel>(Rect{0, 0, HVUIWelcomeMessageView::kTextWidth, 0});
    measure->setFont(kWelcomeTextFont);
    measure->setNumberOfLines(0);
    measure->setText(text);
    return measure->sizeThatFits(Size{HVUIWelcomeMessageView::kTextWidth, 10000}).height;
}

std::string dayOf(const HVModelMessage& message) {
    DateFormatter& formatter = CoreUtils::threadDateFormatter();
    // The formatter is shared with other code on the thread and may hold another format, so the
    // format is set before each use. The fifth of March gives "03-05".
    formatter.setDateFormat("MM-dd");
    return formatter.stringFromDate(CoreUtils::getDateFormatWithLong(message.date.value_or(0)));
}
}  // namespace

double HVUIWelcomeMessageView::getViewHeight(HVModelMessage& message) {
    giveAddress(message);
    // The text starts 27 points down, so the added 40 leaves 13 points below it. A text 18 high
    // would need 58 and gets the minimum of 60; one 54 high gets 94.
    return std::max(kMinHeight, textHeight(message.msgText.value_or("")) + 40);
}

std::string HVUIWelcomeMessageView::senderTitle(const HVModelMessage& message) {
    // Tested before the member lookup, so the user's own message reads "我" whatever name the group
    // holds for them.
    if (isOwnMessage(message)) return "我";
    const auto member = senderOf(message);
    if (!member) return "";
    const std::string name = member->name().value_or("");
    return name.empty() ? member->address().value_or("") : name;
}

// The text label starts with no height; `showMessage` gives it one for each message.
HVUIWelcomeMessageView::HVUIWelcomeMessageView(Rect frame)
    : UIView(frame),
      titleLabel_(std::make_shared<UILabel>(Rect{60, 10, 120, 12})),
      dayLabel_(std::make_shared<UILabel>(Rect{190, 10, 120, 12})),
      head_(HVUIImageControl::initWithFrameAndImageType(Rect{10, 10, 40, 40}, HVUIImageControl::kHeadType)),
      textLabel_(std::make_shared<UILabel>(Rect{60, 27, kTextWidth, 0})) {
    titleLabel_->setFont(UIFont::systemFontOfSize(12));
    addSubview(titleLabel_);
    dayLabel_->setFont(UIFont::systemFontOfSize(11));
    dayLabel_->setTextColor(UIColor::rgba(178 / 255.0, 178 / 255.0, 178 / 255.0));
    dayLabel_->setTextAlignment(UITextAlignment::right);
    addSubview(dayLabel_);
    addSubview(head_);
    textLabel_->setFont(kWelcomeTextFont);
    textLabel_->setNumberOfLines(0);
    addSubview(textLabel_);
}

// The long press is attached here and not in the constructor, because the weak pointer it needs
// can only be taken once a shared pointer owns the entry. The entry holds the recognizer, so a
// strong capture would keep both alive forever.
std::shared_ptr<HVUIWelcomeMessageView> HVUIWelcomeMessageView::create(Rect frame) {
    auto entry = std::make_shared<HVUIWelcomeMessageView>(frame);
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(kWelcomeLongPressSeconds);
    std::weak_ptr<HVUIWelcomeMessageView> weak = entry;
    press->addTarget(entry.get(), [weak](UIGestureRecognizer& recognizer) {
        if (const auto shown = weak.lock()) shown->showMenu(recognizer);
    });
    entry->addGestureRecognizer(press);
    return entry;
}

// The message must not be null, as it is used at once. Each part is set again on every call, so
// nothing of the previous message remains in a refilled entry.
void HVUIWelcomeMessageView::showMessage(std::shared_ptr<HVModelMessage> message) {
    message_ = std::move(message);
    giveAddress(*message_);
    std::string head;
    if (isOwnMessage(*message_)) {
        if (const auto card = HVMyselfCardDataManager().findMySelfCard()) head = card->headerPhotoResID.value_or("");
    } else if (const auto member = senderOf(*message_)) {
        head = member->headerResID().value_or("");
    }
    titleLabel_->setText(senderTitle(*message_));
    dayLabel_->setText(dayOf(*message_));
    // Set even when no card or member was found; the empty id then replaces the previous sender's
    // head.
    head_->setResourceID(head);
    const std::string text = message_->msgText.value_or("");
    Rect textFrame = textLabel_->frame();
    textFrame.size.height = textHeight(text);
    textLabel_->setFrame(textFrame);
    textLabel_->setText(text);
}

void HVUIWelcomeMessageView::showMenu(UIGestureRecognizer& recognizer) {
    // A long press goes on reporting states while the finger moves and lifts; only the first one
    // opens the menu.
    if (recognizer.state() != UIGestureRecognizer::State::began || !message_ || message_->msgText.value_or("").empty())
        return;
    // The shared menu sends its actions to the first responder, so this comes before it is shown.
    becomeFirstResponder();
    auto& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({{"复制", kCopyAction}, {"取消欢迎消息", kRemoveAction}});
    const Point touch = recognizer.locationInView(this);
    // An empty rectangle at mid-width, 30 points above the finger: in an entry 320 wide, a touch
    // at height 50 points the menu at (160, 20).
    menu.setTargetRect(Rect{frame().size.width / 2, touch.y - 30, 0, 0}, shared_from_this());
    menu.setMenuVisible(true, true);
}

// Refusing every other action keeps the system's own editing items out of the menu.
bool HVUIWelcomeMessageView::canPerformAction(const std::string& action, const void*) const {
    return action == kCopyAction || action == kRemoveAction;
}

void HVUIWelcomeMessageView::performAction(const std::string& action) {
    if (!message_) return;
    const std::string text = message_->msgText.value_or("");
    if (action == kCopyAction && !text.empty()) UIPasteboard::generalPasteboard().setString(text);
    // A message without a server id cannot be named to the service, so choosing the item then does
    // nothing.
    if (action == kRemoveAction && onRemove && message_->serverID) onRemove(*message_->serverID);
}

}  // namespace quenta

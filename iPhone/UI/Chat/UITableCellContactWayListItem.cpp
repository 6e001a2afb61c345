/*
 * Builds a conversation row's views once and refills them from an adapter on each setAdapter()
 * call. The refill runs in a fixed order, because its steps share the labels' frames and the
 * badge. Selection repaints the same labels and reads the unread state from the badge again, so
 * the badge's visibility decides the name and time colours of an unselected row in both paths.
 */
#include "iPhone/UI/Chat/UITableCellContactWayListItem.h"

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DateFormatter.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UITableView.h"

namespace quenta {

namespace {

constexpr int kListHeadImageType = 4;
constexpr double kMuteToSmsGap = 35;
constexpr double kSmsGap = 15;
constexpr double kNarrowerName = 20;
const UIColor kWayOrange = UIColor::rgba(1, 0.5, 0);
const UIColor kUnreadBlue = UIColor::rgba(0, 0.45, 0.85);
const UIColor kGrey = UIColor::gray();

std::shared_ptr<UILabel> wayLabel(Rect frame, UIFont font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(std::nullopt);
    label->setFont(font);
    return label;
}

}  // namespace

UITableCellContactWayListItem::UITableCellContactWayListItem(Style style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, kHeight});
    background->setImage(UIImage::imageNamed("qnQunList_Bg"));
    setBackgroundView(background);
    const auto& content = contentView();

    headerImage_ = HVUIImageControl::initWithFrameAndImageType(Rect{9, 7, 48, 48}, kListHeadImageType);
    // The closure holds a plain this, so it is valid only while the cell lives. The virtual call
    // is made at the tap, which lets a subclass's imageClick() handle it.
    headerDelegate_->imageClick = [this](HVUIImageControl& control) { imageClick(control); };
    headerImage_->setDelegate(headerDelegate_);
    content->addSubview(headerImage_);

    nameLabel_ = wayLabel(Rect{67, 14, 60, 18}, UIFont::systemFontOfSize(16));
    content->addSubview(nameLabel_);
    typeImg_ = wayLabel(Rect{255, 35, 30, 20}, UIFont::systemFontOfSize(11));
    typeImg_->setTextColor(kWayOrange);
    typeImg_->setTextAlignment(UITextAlignment::right);
    typeImg_->setText("短信");
    content->addSubview(typeImg_);
    noRecvLabel_ = std::make_shared<UIImageView>(Rect{298, 39, 11, 11});
    noRecvLabel_->setImage(UIImage::imageNamed("btn_qnqunmute"));
    content->addSubview(noRecvLabel_);
    sendDateString_ = wayLabel(Rect{260, 9, 50, 20}, UIFont::systemFontOfSize(11));
    sendDateString_->setTextColor(kGrey);
    sendDateString_->setTextAlignment(UITextAlignment::right);
    content->addSubview(sendDateString_);
    detailLabel_ = wayLabel(Rect{67, 36, 200, 15}, UIFont::systemFontOfSize(13));
    detailLabel_->setTextColor(kGrey);
    content->addSubview(detailLabel_);

    // At the head picture's top-right corner, moved in by (-6.5, 5.5).
    newMsgBadge_ = UIBadgeView::create(Rect{48 - 6.5 - 10, 5.5 - 9, 20, 18});
    newMsgBadge_->textlbl()->setFont(UIFont::boldSystemFontOfSize(11.5));
    newMsgBadge_->setText("");
    headerImage_->addSubview(newMsgBadge_);
}

// The adapter must not be null: the steps that follow use it unchecked.
void UITableCellContactWayListItem::setAdapter(std::shared_ptr<HVMessageListAdapter> adapter) {
    adapter_ = std::move(adapter);
    setParameter();
}

void UITableCellContactWayListItem::setParameter() {
    // The order matters: the group step measures the time text and overwrites the name's width, so
    // it must follow both the name and the time step. The unread step comes last and sets the
    // colours.
    setParameterContacterName();
    setParameterLastMeaasge();
    setParameterDatetime();
    setParamGroupMode();
    setParameterUnreadCount();
}

// Text of spaces only counts as no text, so an image sent with it reads "[图片]". An attachment that
// is neither image nor voice falls through to the document mark.
std::string UITableCellContactWayListItem::lastMessageText(const HVModelMessage* message) {
    if (!message) return {};
    const std::string text = CoreUtils::stringByTrimmingWhitespace(message->msgText.value_or(""));
    if (!text.empty()) return text;
    const std::string mime = message->mimeType.value_or("");
    if (mime.empty()) return {};
    if (CoreUtils::isImageWithMimeType(mime)) return "[图片]";
    if (CoreUtils::isVoiceWithMimeType(mime)) return "[语音]";
    return "[文档]";
}

std::string UITableCellContactWayListItem::timeText(const Number& millis) {
    const Date date = CoreUtils::getDateFormatWithLong(millis.value_or(0));
    const std::string day = CoreUtils::getMonthDayStringWithDate(date);
    // The comparison relies on the exact word getMonthDayStringWithDate() gives for today; if that
    // wording changed, today's messages would show a day instead of a time.
    return day == "今天" ? CoreUtils::getTimeStringWithDate(date) : day;
}

std::string UITableCellContactWayListItem::badgeText(int64_t unread) {
    if (unread < 1) return {};
    // 99 still shows as "99", and 100 is the first count to become "...".
    return unread > 99 ? "..." : std::to_string(unread);
}

void UITableCellContactWayListItem::setParameterLastMeaasge() {
    const auto message = adapter_->getLastMessage();
    detailLabel_->setText(lastMessageText(message.get()));
}

void UITableCellContactWayListItem::setParameterDatetime() {
    DateFormatter& formatter = CoreUtils::threadDateFormatter();
    // The start of today is part of the key, so after midnight an unchanged time is formatted
    // again and "14:05" can turn into "昨天". The first call finds shownTime_ empty and so formats
    // in any case.
    ShownTime time{adapter_->getUpdateTime(), formatter.startOfDay(dateNow()), formatter.timeZone()};
    if (time == shownTime_) return;
    sendDateString_->setText(timeText(time.millis));
    shownTime_ = std::move(time);
}

void UITableCellContactWayListItem::setParamGroupMode() {
    typeImg_->setHidden(adapter_->isFree());
    Rect sms = typeImg_->frame();
    const bool muted = adapter_->isForbidSMS();
    noRecvLabel_->setHidden(!muted);
    // The mark's x is 298, so the SMS label starts at 263 beside a visible mark and at 283 without
    // one; with its width of 30 it ends at 293 or 313.
    sms.origin.x = noRecvLabel_->frame().origin.x - (muted ? kMuteToSmsGap : kSmsGap);
    typeImg_->setFrame(sms);

    const Rect time = sendDateString_->frame();
    // The font has to match the one the label was given, or the measured width would not fit the
    // drawn text.
    const double timeTextWidth =
        sizeWithFont(sendDateString_->text(), UIFont::systemFontOfSize(11), Size{time.size.width, time.size.height}).width;
    Rect name = nameLabel_->frame();
    // The name may reach to where the right-aligned time text begins. With the name at 67, the
    // time label ending at 310 and a text 30 wide, the width is 310 - 30 - 67 = 213, or 193 for
    // the two narrower types.
    name.size.width = time.origin.x + time.size.width - timeTextWidth - name.origin.x;
    const int32_t type = adapter_->type();
    if (type == HVMessageListAdapter::kPersonal || type == HVMessageListAdapter::kSmsGroup)
        name.size.width -= kNarrowerName;
    nameLabel_->setFrame(name);
}

void UITableCellContactWayListItem::setParameterUnreadCount() {
    newMsgBadge_->setText(badgeText(adapter_->getUnreadCount()));
    applyRestingColours();
}

void UITableCellContactWayListItem::applyRestingColours() {
    const bool unread = !newMsgBadge_->isHidden();
    nameLabel_->setTextColor(unread ? kUnreadBlue : UIColor::white(0));
    sendDateString_->setTextColor(unread ? kUnreadBlue : kGrey);
}

void UITableCellContactWayListItem::setSelected(bool selected, bool animated) {
    UITableViewCell::setSelected(selected, animated);
    if (selected) {
        for (const auto& label : {nameLabel_, detailLabel_, sendDateString_}) label->setTextColor(UIColor::white(1));
        typeImg_->setTextColor(UIColor::rgba(0, 0.6, 0));
        return;
    }
    typeImg_->setTextColor(kWayOrange);
    const bool unread = !newMsgBadge_->isHidden();
    nameLabel_->setTextColor(unread ? kUnreadBlue : UIColor::white(49.0 / 255));
    sendDateString_->setTextColor(unread ? kUnreadBlue : UIColor::white(178.0 / 255));
    detailLabel_->setTextColor(UIColor::white(128.0 / 255));
}

void UITableCellContactWayListItem::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    if (isEditing()) {
        Rect frame = contentView()->frame();
        // Set after the base layout, which could otherwise put the content view back.
        frame.origin.x = kEditingContentX;
        contentView()->setFrame(frame);
    }
}

}  // namespace quenta

/*
 * Lays out a list row with two labels and fills them from the conference it was given. The
 * constructor makes the labels once; setConference stores the conference and calls refreshCell,
 * which can also be called alone to show changes made to the same object. Both texts are set on
 * each refresh with a conference, so a row used again keeps nothing of its last one.
 */
#include "iPhone/UI/Documents/HVUIAudioConferenceListTableViewCell.h"

#include "Core/Model/HVModelAudioConference.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Documents/ConferenceLooks.h"

namespace quenta {

HVUIAudioConferenceListTableViewCell::HVUIAudioConferenceListTableViewCell(const std::string& reuseIdentifier)
    : UITableViewCell(Style::defaultStyle, reuseIdentifier) {
    setAccessoryType(AccessoryType::disclosureIndicator);
    titleLabel_ = std::make_shared<UILabel>(Rect{10, 14, 270, 20});
    titleLabel_->setFont(UIFont::systemFontOfSize(16));
    titleLabel_->setTextColor(Palette::rgb(49, 49, 49));
    contentView()->addSubview(titleLabel_);
    timeLabel_ = std::make_shared<UILabel>(Rect{10, 36, 270, 16});
    timeLabel_->setFont(UIFont::systemFontOfSize(13));
    timeLabel_->setTextColor(Palette::rgb(128, 128, 128));
    contentView()->addSubview(timeLabel_);
}

void HVUIAudioConferenceListTableViewCell::setConference(std::shared_ptr<HVModelAudioConference> conference) {
    conference_ = std::move(conference);
    refreshCell();
}

void HVUIAudioConferenceListTableViewCell::refreshCell() {
    if (!conference_) return;
    const std::string title = conference_->title.value_or("");
    titleLabel_->setText(title.empty() ? "无主题" : title);
    const int64_t start = conference_->startTime.value_or(0);
    using namespace ConferenceLooks;
    // A missing status becomes -1. It ends in the default case, as a paused conference does, and
    // that case clears the time line.
    switch (conference_->status.value_or(-1)) {
    case kNotStarted:
        timeLabel_->setText("开始时间：" + monthDay(start) + "，" + time(start));
        break;
    case kRunning:
        timeLabel_->setText("会议进行中，开始时间：" + time(start));
        break;
    case kEnded:
        timeLabel_->setText("会议时间：" + monthDay(start) + "，" + time(start));
        break;
    default:
        timeLabel_->setText("");
        break;
    }
}

}  // namespace quenta

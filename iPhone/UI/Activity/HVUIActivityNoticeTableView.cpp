/*
 * Builds the footer of the notice table and turns its two tick boxes into values of the activity.
 * The send mode has no field of its own: setTip writes the tip's text and tag together, and
 * notifyAll reads the tag back. A tick for the receipt adds an option through addOptions, and
 * clearing the tick removes it.
 */
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityNoticeTableView.h"

#include "Core/Model/HVModelActivity.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

namespace {
std::shared_ptr<UILabel> noticeLabel(Rect frame, const std::string& text, double size) {
    return ActivityViews::label(frame, text, UIFont::systemFontOfSize(size), ActivityViews::grey(102));
}
}  // namespace

HVUIActivityNoticeTableView::HVUIActivityNoticeTableView(Rect frame, int64_t qunId)
    : HVUIActivityTableView(frame, HVModelActivity::kNotice, qunId) {}

void HVUIActivityNoticeTableView::setTip(bool toAll) {
    footerViewTips_->setText(smsTip(toAll));
    // A group that already sends to all starts with 2 and gets no box; in other groups the box
    // switches between 1 and 2.
    footerViewTips_->setTag(toAll ? 2 : 1);
}

std::shared_ptr<UIView> HVUIActivityNoticeTableView::editFooterOfTableView() {
    auto footer = std::make_shared<UIView>(Rect{0, 0, bounds().size.width, 90});
    footerViewTips_ = noticeLabel({15, 5, 280, 15}, "", 11);
    footerViewTips_->setNumberOfLines(2);
    footer->addSubview(footerViewTips_);
    const bool toAll = groupSendsToAll();
    setTip(toAll);
    double below = 0;
    // A footer built again must not keep the box of an earlier one when this group needs none.
    sendModeBox_.reset();
    if (!toAll) {
        sendModeBox_ = ActivityViews::tickBox({10, 21, 36, 36});
        sendModeBox_->addTarget(this, [this](UIControl& sender) { changeSendMode(static_cast<UIButton&>(sender)); },
                                UIControl::touchUpInside);
        footer->addSubview(sendModeBox_);
        footer->addSubview(noticeLabel({48, 29, 260, 18}, "群内所有成员以短信送达。", 12));
        below = 32;
    }
    // Below the send mode box this row moves down by 32: the box then spans 53 to 89 and still
    // fits the footer's 90.
    receiptBox_ = ActivityViews::tickBox({10, 21 + below, 36, 36});
    receiptBox_->addTarget(this, [this](UIControl& sender) { changeReceipt(static_cast<UIButton&>(sender)); },
                           UIControl::touchUpInside);
    footer->addSubview(receiptBox_);
    footer->addSubview(noticeLabel({48, 29 + below, 260, 18}, "需要回执", 12));
    return footer;
}

int64_t HVUIActivityNoticeTableView::notifyAll() const {
    // Before the footer is built there is no tag to read, so the base class answers.
    if (!footerViewTips_) return HVUIActivityTableView::notifyAll();
    return footerViewTips_->tag();
}

int HVUIActivityNoticeTableView::addOptions() {
    const int added = HVUIActivityTableView::addOptions();
    activity_->voteLimit = 1;
    return added;
}

void HVUIActivityNoticeTableView::changeSendMode(UIButton& sender) {
    sender.setSelected(!sender.isSelected());
    setTip(sender.isSelected());
}

void HVUIActivityNoticeTableView::changeReceipt(UIButton& sender) {
    sender.setSelected(!sender.isSelected());
    if (sender.isSelected()) {
        addOptions();
    } else {
        // Row 0 is the receipt's option, as a notice holds no other.
        removeOptionAtRow(0);
    }
}

}  // namespace quenta

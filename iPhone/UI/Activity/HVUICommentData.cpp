/*
 * Prepares one comment for display: its author among the group's members, its text as a hypertext,
 * its date line and its row height. Setting a comment does the member lookup and fills the text,
 * so later reads use stored results.
 */
#include "iPhone/UI/Activity/HVUICommentData.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/HVHypertext.h"

namespace quenta {

namespace {
constexpr double kMinimumRowHeight = 60;
constexpr double kRowPadding = 35;
}  // namespace

HVUICommentData::HVUICommentData(std::shared_ptr<HVModelComment> comment, Number groupId) : groupId_(groupId) {
    setComment(std::move(comment));
}

void HVUICommentData::setComment(std::shared_ptr<HVModelComment> comment) {
    comment_ = std::move(comment);
    // With null, the member and text of the former comment stay as they were.
    if (!comment_) return;
    groupMember_ = HVMessageGroupBuzManager().getMemberByMobile(comment_->loginName, groupId_);
    if (content_) {
        content_->setText(comment_->content);
    } else {
        content_ = std::make_shared<HVHypertext>(comment_->content);
        content_->setTextColor(ActivityViews::grey(64));
    }
}

std::string HVUICommentData::getDateString() const {
    const Date date = dateFromMillis(comment_ ? comment_->createTime.value_or(0) : 0);
    return CoreUtils::getMonthDayStringWithDate(date) + " " + CoreUtils::getTimeStringWithDate(date);
}

// Needs a comment set before, since content_ is created only with one. A text 20 high gives 55 and
// is raised to 60; one 40 high gives 75.
double HVUICommentData::rowHeight(double width) {
    content_->wrapHypertextWithWidth(width);
    return std::max(kMinimumRowHeight, content_->curSize().height + kRowPadding);
}

}  // namespace quenta

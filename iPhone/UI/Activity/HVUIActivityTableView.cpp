/*
 * Edits one activity record in place: text, picture and option changes are written straight into
 * activity_, and the validity checks read the same record back. Both constructors go through
 * setActivity, which puts an empty record in place of a null one, so the other methods use
 * activity_ without testing it. Row indexes are checked before the option list is touched. Whether
 * the group copies everyone by SMS is looked up in the group store at each question and not kept
 * here.
 */
#include "iPhone/UI/Activity/HVUIActivityTableView.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "iPhone/UI/Activity/HVUIEditingScreen.h"

namespace quenta {

HVUIActivityTableView::HVUIActivityTableView(Rect frame, int64_t category, int64_t qunId)
    : UITableView(frame, Style::grouped) {
    auto activity = std::make_shared<HVModelActivity>();
    activity->category = category;
    activity->qunId = qunId;
    activity->creatorLoginName = HVSettings::getInstance()->loginMobileNumber();
    setBackgroundColor(UIColor::rgba(205 / 255.0, 213 / 255.0, 222 / 255.0));
    // Comes after the category is filled in, because setActivity derives activityType_ from it.
    setActivity(std::move(activity));
}

HVUIActivityTableView::HVUIActivityTableView(Rect frame, std::shared_ptr<HVModelActivity> activity)
    : UITableView(frame, Style::grouped) {
    setBackgroundColor(UIColor::rgba(205 / 255.0, 213 / 255.0, 222 / 255.0));
    setActivity(std::move(activity));
}

void HVUIActivityTableView::setActivity(std::shared_ptr<HVModelActivity> activity) {
    activity_ = activity ? std::move(activity) : std::make_shared<HVModelActivity>();
    const int64_t category = activity_->category.value_or(0);
    // A category outside kNotice to kSurvey leaves activityType_ at its previous value, which is 0
    // on a new table.
    if (category >= HVModelActivity::kNotice && category <= HVModelActivity::kSurvey) activityType_ = category;
}

int HVUIActivityTableView::numberOfOptions() const { return static_cast<int>(activity_->options.size()); }

std::optional<std::string> HVUIActivityTableView::textForOptionsAtRow(int row) const {
    if (row < 0 || row >= numberOfOptions()) return std::nullopt;
    return activity_->options[static_cast<size_t>(row)]->content;
}

void HVUIActivityTableView::appendOption(const std::string& content) {
    auto option = std::make_shared<HVModelActivityOption>();
    option->content = content;
    activity_->options.push_back(std::move(option));
}

int HVUIActivityTableView::addOptions() {
    appendOption("");
    return 1;
}

void HVUIActivityTableView::removeOptionAtRow(int row) {
    if (row < 0 || row >= numberOfOptions()) return;
    activity_->options.erase(activity_->options.begin() + row);
    // The limit may not exceed the options left: with three options and a limit of 3, removing one
    // lowers it to 2, and removing the last remaining option brings it to 0. An unset limit reads
    // as 0 here and stays unset.
    if (activity_->voteLimit.value_or(0) > numberOfOptions()) activity_->voteLimit = numberOfOptions();
}

void HVUIActivityTableView::optionChange(const std::string& text, int index) {
    // An index without an option is ignored, so a late edit from a removed row can't write past
    // the list.
    if (index >= 0 && index < numberOfOptions()) activity_->options[static_cast<size_t>(index)]->content = text;
}

void HVUIActivityTableView::optionImageChange(const std::optional<std::string>& resourceId, int index) {
    if (index >= 0 && index < numberOfOptions()) activity_->options[static_cast<size_t>(index)]->resourceId = resourceId;
}

void HVUIActivityTableView::activityContentChange(const std::string& text) { activity_->content = text; }

void HVUIActivityTableView::activityImageChange(const std::optional<std::string>& resourceId) {
    activity_->resourceId = resourceId;
}

void HVUIActivityTableView::setVoteLimit(int64_t limit) { activity_->voteLimit = limit; }

double HVUIActivityTableView::heightOfTableView() const {
    double height = 0;
    if (numberOfSections() > 0) {
        // The last section's footer ends below all rows, and its maxY is measured from the top of
        // the content, so the table header is already counted. Only the table footer is added: a
        // last section ending at 300 with a 40-point footer gives 340.
        height = rectForFooterInSection(numberOfSections() - 1).maxY();
    } else if (tableHeaderView()) {
        height = tableHeaderView()->frame().size.height;
    }
    if (tableFooterView()) height += tableFooterView()->frame().size.height;
    return height;
}

void HVUIActivityTableView::touchesBegan(const UITouch& touch) {
    UITableView::touchesBegan(touch);
    HVUIEditingScreen::leaveEditingOfTopScreen();
}

bool HVUIActivityTableView::groupSendsToAll() const { return qunSendsToAll(activity_->qunId.value_or(0)); }

bool HVUIActivityTableView::qunSendsToAll(int64_t qunId) {
    const auto group = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(qunId);
    // A group without a mode reads as 0, so it counts as one that does not copy everybody.
    const int64_t mode = group ? group->mode.value_or(0) : 0;
    return mode == 1 || mode == 2;
}

std::string HVUIActivityTableView::smsTip(bool toAll) {
    return toAll ? "提示：群内所有成员以短信送达。" : "提示：未注册和离线成员以短信送达。";
}

int64_t HVUIActivityTableView::notifyAll() const { return groupSendsToAll() ? 2 : 1; }

std::optional<std::string> HVUIActivityTableView::activityValid() {
    // Text made only of whitespace counts as empty, and nullopt means the record passes. Options
    // are not looked at here; a kind that has them adds its own check.
    if (!CoreUtils::stringByTrimmingWhitespace(activity_->content.value_or("")).empty()) return std::nullopt;
    switch (activityType_) {
        case HVModelActivity::kNotice: return "通知内容不能为空！";
        case HVModelActivity::kSignUp: return "活动内容不能为空！";
        case HVModelActivity::kVote: return "投票内容不能为空！";
        default: return "内容不能为空！";
    }
}

std::optional<std::string> HVUIActivityTableView::optionTextsValid() const {
    for (int row = 0; row < numberOfOptions(); ++row) {
        // Only the text counts, so an option with a picture but no text is refused too. The search
        // stops at the first such row and the message counts from 1: row 1 is reported as "选项2".
        if (CoreUtils::stringByTrimmingWhitespace(textForOptionsAtRow(row).value_or("")).empty()) {
            return "选项" + std::to_string(row + 1) + "内容不能为空！";
        }
    }
    return std::nullopt;
}

}  // namespace quenta

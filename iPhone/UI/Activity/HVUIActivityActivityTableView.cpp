/*
 * Narrows the general activity table to a sign-up. The constructor fixes the category and a limit
 * of one choice, addOptions supplies the answers, and activityValid adds a check of the option
 * texts to the base checks. Openness is set as a side effect of customToolbarButtom, so it takes
 * hold once the toolbar part has been asked for.
 */
#include "iPhone/UI/Activity/HVUIActivityActivityTableView.h"

#include "Core/Model/HVModelActivity.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

HVUIActivityActivityTableView::HVUIActivityActivityTableView(Rect frame, int64_t qunId)
    : HVUIActivityTableView(frame, HVModelActivity::kSignUp, qunId) {
    activity_->voteLimit = 1;
}

std::shared_ptr<UIView> HVUIActivityActivityTableView::editFooterOfTableView() {
    auto footer = std::make_shared<UIView>(Rect{0, 0, bounds().size.width, 60});
    auto tip = std::make_shared<UILabel>(Rect{15, 5, 280, 36});
    // The line break and leading spaces put the second sentence on an indented line of its own,
    // which needs the two lines allowed below.
    tip->setText(smsTip(groupSendsToAll()) + "\n            成员回复后，系统将帮您实时统计结果。");
    tip->setNumberOfLines(2);
    tip->setFont(UIFont::systemFontOfSize(12));
    tip->setTextColor(UIColor::white(102 / 255.0));
    tip->setBackgroundColor(UIColor::white(0, 0));
    footer->addSubview(tip);
    return footer;
}

std::shared_ptr<UIView> HVUIActivityActivityTableView::customToolbarButtom() {
    activity_->overt = 1;
    return nullptr;
}

int HVUIActivityActivityTableView::addOptions() {
    // Only the two fixed answers: the composer adds as many rows as this answers.
    if (numberOfOptions() > 0) return 0;
    appendOption("参加");
    appendOption("抱歉，无法参加");
    // Has to equal the number of appendOption calls above.
    return 2;
}

std::optional<std::string> HVUIActivityActivityTableView::activityValid() {
    // The base class's message wins; the option texts are looked at only when it has none.
    if (auto message = HVUIActivityTableView::activityValid()) return message;
    return optionTextsValid();
}

}  // namespace quenta

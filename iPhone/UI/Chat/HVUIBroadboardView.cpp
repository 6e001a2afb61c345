/*
 * Shows the activities of one group as table rows and opens the tapped one. When no activities are
 * loaded, refreshContent starts a request; the kQueryNew notification then leads to
 * activityQueryNewResp on the main thread, which reads the group's activities from the data
 * manager and redraws. The table callbacks index activityArray_, so a change to it has to be
 * followed by reloadData. groupId_ selects the group both for the request and for the later read.
 */
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Chat/HVUIBroadboardView.h"

#include "Core/Business/HVActivityDataManager.h"
#include "Core/Business/HVActivityRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
using ActivityViews::grey;

std::shared_ptr<UILabel> boardLabel(Rect frame, const std::string& text, double size, UIColor color) {
    return ActivityViews::label(frame, text, UIFont::systemFontOfSize(size), color);
}

struct BoardKind {
    const char* icon;
    const char* word;
};

// The pointers refer to string literals and stay valid for the whole run. A category outside the
// three cases gets the activity icon and word.
BoardKind boardKindOf(int64_t category) {
    switch (category) {
        case HVModelActivity::kNotice: return {"ic_notice", "通知"};
        case HVModelActivity::kVote: return {"ic_voting", "投票"};
        case HVModelActivity::kSurvey: return {"ic_Investigation", "调查"};
        default: return {"ic_activity", "活动"};
    }
}
}  // namespace

HVUIBroadboardView::HVUIBroadboardView(Rect frame, Style style) : UITableView(frame, style) {
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(activityArray_.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    delegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath path) { didSelectRow(path); };
    setDataSource(source_);
    setTableDelegate(delegate_);
    setRowHeight(kRowHeight);
    // No lines are drawn over an empty table; activityQueryNewResp turns them on once there are
    // rows.
    setSeparatorStyle(SeparatorStyle::none);
    auto background = std::make_shared<UIView>(Rect{0, 0, frame.size.width, frame.size.height});
    background->setBackgroundColor(UIColor::white(1));
    setBackgroundView(background);

    // The tip is added before the waiting view, so the waiting view lies above it while a request
    // runs.
    tipsView_ = std::make_shared<HVUINoDataTipView>(Rect{0, 0, 320, frame.size.height - 44});
    addSubview(tipsView_);
    waitingView_ = ActivityViews::waitingView(frame.size);
    addSubview(waitingView_);

    // The block handed to the main thread may run after this view is destroyed, when the captured
    // pointer no longer points to a live view. The weak pointer expires with alive_ and is checked
    // before the view is touched, so no copy of alive_ may be kept elsewhere.
    std::weak_ptr<bool> alive = alive_;
    HVNotificationCenter::addObserver(
        this,
        [this, alive](const Notification&) {
            HVNotificationCenter::performBlockOnMainThead([this, alive] {
                if (alive.lock()) activityQueryNewResp();
            });
        },
        HVActivityRequest::kQueryNew);
}

// Stops further notifications; a block already queued is held back by alive_.
HVUIBroadboardView::~HVUIBroadboardView() { HVNotificationCenter::removeObserver(this); }

void HVUIBroadboardView::setContentSize(Size size) {
    // Content lower than the view is enlarged to the view's bounds: 320 x 104 in a view of 320 x
    // 367 becomes 320 x 367. Only the height decides, and taller content passes unchanged.
    UITableView::setContentSize(size.height < bounds().size.height ? bounds().size : size);
}

void HVUIBroadboardView::refreshContent() {
    // Activities already loaded are only drawn again, without a new request.
    if (!activityArray_.empty()) {
        tipsView_->setHidden(true);
        reloadData();
        return;
    }
    // Started before the request, so even an immediate answer finds it running and stops it.
    waitingView_->start();
    HVActivityRequest::getInstance().queryNewActivity(0, std::nullopt, groupId_, std::nullopt);
}

void HVUIBroadboardView::activityQueryNewResp() {
    waitingView_->stop();
    // The notification's content is not examined. The list comes from the data manager, so
    // activities stored earlier appear even when the query brought nothing new, and the tip and
    // the separators follow from the same array.
    activityArray_ = HVActivityDataManager().getAllActivity(groupId_);
    tipsView_->setHidden(!activityArray_.empty());
    setSeparatorStyle(activityArray_.empty() ? SeparatorStyle::none : SeparatorStyle::singleLine);
    reloadData();
}

HVUIBroadboardView::RowLook HVUIBroadboardView::lookOfRow(int row) const {
    // An index out of range throws here, so cellForRow checks the row before asking for its look.
    const auto& activity = *activityArray_.at(static_cast<size_t>(row));
    const auto category = activity.category.value_or(0);
    return {boardKindOf(category).word,
            (category == HVModelActivity::kSurvey ? activity.title : activity.content).value_or(""),
            noJoin_ && activity.activityID && noJoin_->contains(*activity.activityID)};
}

std::shared_ptr<UITableViewCell> HVUIBroadboardView::cellForRow(NSIndexPath indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "");
    // Every call builds a new cell, and a row outside the array gets a blank one.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= activityArray_.size()) return cell;
    const auto& activity = *activityArray_[static_cast<size_t>(indexPath.row)];
    const RowLook look = lookOfRow(indexPath.row);
    auto content = std::make_shared<UIView>(Rect{0, 0, 320, kRowHeight});
    // Marked rows get a pale yellow ground; the others are transparent and let the table's white
    // background through.
    content->setBackgroundColor(look.marked ? UIColor::rgba(1, 251 / 255.0, 235 / 255.0) : UIColor::white(0, 0));
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(boardKindOf(activity.category.value_or(0)).icon));
    icon->setFrame({10, 15, 13, 13});
    content->addSubview(icon);
    content->addSubview(boardLabel({28, 13, 30, 15}, look.kind, 13, grey(128)));
    content->addSubview(boardLabel({63, 11, 230, 18}, look.text, 16, grey(49)));
    auto date = boardLabel({225, 38, 65, 12},
                           CoreUtils::getMonthDayStringWithDateEx(dateFromMillis(activity.createTime.value_or(0))), 11, grey(178));
    date->setTextAlignment(UITextAlignment::right);
    content->addSubview(date);
    // The creator is looked up among the members of the activity's group for each cell built; an
    // unknown member leaves the label blank.
    const auto creator = HVMessageGroupBuzManager().getMemberByMobile(activity.creatorLoginName, activity.qunId);
    content->addSubview(boardLabel({28, 36, 200, 15}, creator ? creator->name().value_or("") : "", 13, grey(128)));
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_in"));
    arrow->setFrame({300, 25, 10, 14});
    content->addSubview(arrow);
    cell->contentView()->addSubview(content);
    return cell;
}

void HVUIBroadboardView::didSelectRow(NSIndexPath indexPath) {
    // Done before the checks, so the highlight goes away even when nothing can be opened.
    deselectRowAtIndexPath(indexPath, true);
    const auto owner = owner_.lock();
    if (!owner || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= activityArray_.size()) return;
    const auto& activity = *activityArray_[static_cast<size_t>(indexPath.row)];
    const int64_t id = activity.activityID.value_or(0);
    // A survey is opened by openSurvey with the owner's help and raises needRefreshWhenAppear_
    // first. Other categories return a detail screen that is pushed here, and they leave the flag
    // as it was.
    if (activity.category == HVModelActivity::kSurvey) {
        needRefreshWhenAppear_ = true;
        ScreenNavigation::current().openSurvey(id, *owner);
        return;
    }
    auto detail = ScreenNavigation::current().activityDetail(id);
    if (!detail) return;
    // Has to be set before the push, because the navigation controller reads it while pushing.
    detail->setHidesBottomBarWhenPushed(true);
    if (auto navigation = owner->navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace quenta

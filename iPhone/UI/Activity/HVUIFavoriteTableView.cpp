/*
 * Lists the favorites of favoriteArray_ and keeps them in step with three answers: a newer page,
 * an older page and a removal. A page request carries the id at one end of the list, and its
 * answer is merged only while that id is still at that end, so a repeated page is not added twice.
 * A removal takes the row away at once and parks it in removing_ until the service answers, to be
 * put back on failure. In selecting mode each row has a tick box, and the ticked ids gather in
 * selectedIDArray_.
 */
#include "iPhone/UI/Activity/HVUIFavoriteTableView.h"

#include <algorithm>

#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Model/HVModelFavorite.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/Shared/ActivityViews.h"

namespace quenta {

namespace {
using Favorites = std::vector<std::shared_ptr<HVModelFavorite>>;
constexpr double kTableFooterHeight = 4;
constexpr const char* kRemoveFailed = "取消收藏失败";
}  // namespace

HVUIFavoriteTableView::HVUIFavoriteTableView(Rect frame, Style style) : UITableView(frame, style) {
    const Size size = bounds().size;
    // The callbacks read favoriteArray_ directly, so each change to it needs a reload before the
    // table asks for rows by their old positions.
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(favoriteArray_.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    delegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return HVUIFavoriteView::getViewHeight(favoriteArray_.at(static_cast<size_t>(path.row)));
    };
    setDataSource(source_);
    setTableDelegate(delegate_);
    setSeparatorStyle(SeparatorStyle::none);
    allowsSelection = false;
    auto background = std::make_shared<UIView>(Rect{{0, 0}, size});
    background->setBackgroundColor(UIColor::white(1));
    setBackgroundView(background);
    tipsView_ = std::make_shared<HVUINoDataTipView>(Rect{0, 0, 320, size.height - 44});
    tipsView_->setTipText(kEmptyTip);
    addSubview(tipsView_);
    setTableFooterView(std::make_shared<UIView>(Rect{0, 0, size.width, kTableFooterHeight}));
    // A pull-down asks from the first id, a pull-up from the last. Both actions start
    // loadingActivity_, which is created just below, so they must not run before that.
    paging_ = PullPagedList::attach(*this, {"下拉获取新收藏...", "上拉获取历史", "松开获取历史", "收藏载入中…"},
                                    {[this] {
                                         loadingActivity_->startAnimating();
                                         HVFavoriteRequest::getInstance().queryNewFavorite(firstId(), kPageSize);
                                     },
                                     [this] {
                                         loadingActivity_->startAnimating();
                                         HVFavoriteRequest::getInstance().queryPreFavorite(lastId(), kPageSize);
                                     }});
    loadingActivity_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    loadingActivity_->setCenter({size.width / 2, size.height / 2});
    addSubview(loadingActivity_);
    // Turns from construction on, until the first page's answer stops it.
    loadingActivity_->startAnimating();

    favoriteDelegate_->removeFavorite = [this](int64_t favoriteId) { removeFavorite(favoriteId); };
    favoriteDelegate_->imageClick = [this](HVUIImageControl& control) {
        if (auto owner = owner_.lock()) ActivityViews::showPicture(*owner, control.resourceID());
    };
    // owner_ is read at the tap, not here, because the owner is set after construction.
    favoriteDelegate_->openScreen = [this](std::shared_ptr<UIViewController> screen) { pushingOn(owner_)(std::move(screen)); };

    const auto observe = [this](const char* name, void (HVUIFavoriteTableView::*handler)(const Notification&)) {
        observeOnMain(this, name, alive_,
                      [this, handler](const Notification& notification) { (this->*handler)(notification); });
    };
    observe(HVFavoriteRequest::kQueryNew, &HVUIFavoriteTableView::activityQueryNewResp);
    observe(HVFavoriteRequest::kQueryPre, &HVUIFavoriteTableView::activityQueryPreResp);
    observe(HVFavoriteRequest::kRemove, &HVUIFavoriteTableView::favoriteRemoveResp);
}

HVUIFavoriteTableView::~HVUIFavoriteTableView() { HVNotificationCenter::removeObserver(this); }

// Rows 200 high in all, in a table 416 high, still give a content 416 high.
void HVUIFavoriteTableView::setContentSize(Size size) {
    UITableView::setContentSize(size.height < bounds().size.height ? bounds().size : size);
}

int64_t HVUIFavoriteTableView::firstId() const {
    return favoriteArray_.empty() ? 0 : favoriteArray_.front()->favID.value_or(0);
}

int64_t HVUIFavoriteTableView::lastId() const { return favoriteArray_.empty() ? 0 : favoriteArray_.back()->favID.value_or(0); }

// Sends 0, which is also what lastId() gives for an empty list, so the answer's echo matches as
// long as nothing has been listed yet.
void HVUIFavoriteTableView::loadFirstPage() { HVFavoriteRequest::getInstance().queryPreFavorite(0, kPageSize); }

// Each change of favoriteArray_ ends here. The footer is placed after the reload, so that it
// follows the new rows.
void HVUIFavoriteTableView::refreshFavorite() {
    reloadData();
    paging_->placeFooter();
    tipsView_->setHidden(!favoriteArray_.empty());
}

void HVUIFavoriteTableView::activityQueryNewResp(const Notification& notification) {
    // Stopped before the checks, so a failed or ignored answer does not leave it turning.
    loadingActivity_->stopAnimating();
    const auto outcome = Outcome::from(notification);
    const auto* echoed = notificationEntry<int64_t>(notification.userInfo(), "firstFavID");
    // If the list starts at 50 and two requests went out for 50, the first answer may put 53 in
    // front; the second still echoes 50 and is dropped, which keeps its rows from appearing twice.
    // Removing row 50 in the meantime has the same effect.
    if (!outcome || !outcome->succeeded() || !echoed || *echoed != firstId()) return;
    if (const auto* page = notificationEntry<Favorites>(notification.userInfo(), "arrResult"); page && !page->empty()) {
        favoriteArray_.insert(favoriteArray_.begin(), page->begin(), page->end());
    }
    refreshFavorite();
}

void HVUIFavoriteTableView::activityQueryPreResp(const Notification& notification) {
    const auto outcome = Outcome::from(notification);
    const auto* echoed = notificationEntry<int64_t>(notification.userInfo(), "lastFavID");
    // Another favorites table can be alive beneath this one and observe the same names, so answers
    // to its requests arrive here too; the echoed id sorts out those that do not continue this
    // list.
    if (outcome && outcome->succeeded() && echoed && *echoed == lastId()) {
        if (const auto* page = notificationEntry<Favorites>(notification.userInfo(), "arrResult")) {
            favoriteArray_.insert(favoriteArray_.end(), page->begin(), page->end());
        }
        refreshFavorite();
    }
    // Runs for failed and ignored answers as well, since the pull-up has to end in those cases
    // too.
    paging_->olderAnswered();
    loadingActivity_->stopAnimating();
}

// Removes the row without waiting for the service. An id that is not listed still sends the
// request but leaves nothing to restore.
void HVUIFavoriteTableView::removeFavorite(int64_t favoriteId) {
    HVFavoriteRequest::getInstance().removeFavorite(favoriteId);
    const auto found = std::find_if(favoriteArray_.begin(), favoriteArray_.end(),
                                    [favoriteId](const auto& favorite) { return favorite->favID == favoriteId; });
    if (found != favoriteArray_.end()) {
        // Position and favorite are saved before the erase, which invalidates the iterator.
        removing_[favoriteId] = {static_cast<size_t>(found - favoriteArray_.begin()), *found};
        favoriteArray_.erase(found);
    }
    refreshFavorite();
}

void HVUIFavoriteTableView::favoriteRemoveResp(const Notification& notification) {
    const auto* id = notificationEntry<int64_t>(notification.userInfo(), HVFavoriteRequest::kFavoriteIdKey);
    if (!id) return;
    const auto found = removing_.find(*id);
    // An id not parked here was not removed by this table, so its answer changes nothing and shows
    // no message.
    if (found == removing_.end()) return;
    // Copied, because erasing the entry destroys it while the favorite may still have to go back.
    const Removed removed = found->second;
    removing_.erase(found);
    const auto outcome = Outcome::from(notification);
    if (outcome && outcome->succeeded()) return;
    // A page that came in the meantime may have brought the favorite back; inserting it again
    // would list it twice.
    const bool listed = std::any_of(favoriteArray_.begin(), favoriteArray_.end(),
                                    [&](const auto& favorite) { return favorite->favID == *id; });
    if (!listed) {
        // The list may have shrunk since: a favorite removed from position 5 goes to the end,
        // position 3, when only 3 are left.
        const size_t at = std::min(removed.index, favoriteArray_.size());
        favoriteArray_.insert(favoriteArray_.begin() + static_cast<std::ptrdiff_t>(at), removed.favorite);
    }
    refreshFavorite();
    // The service's own text is preferred; the fixed one stands in when there is no outcome or its
    // text is empty.
    const std::string text = outcome ? outcome->text() : std::string();
    ToastPresenter::show(text.empty() ? kRemoveFailed : text, ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
}

bool HVUIFavoriteTableView::isSelected(int64_t favoriteId) const {
    return std::find(selectedIDArray_.begin(), selectedIDArray_.end(), favoriteId) != selectedIDArray_.end();
}

// The button's tag is its row. Its state is still the one before the tap, so a selected button
// means that the id is to be taken out. The ids are kept rather than the rows, so ticks stay with
// their favorites when a newer page shifts the rows down.
void HVUIFavoriteTableView::btnCheckClick(UIButton& button) {
    const auto row = static_cast<size_t>(button.tag());
    if (row >= favoriteArray_.size()) return;
    const int64_t id = favoriteArray_[row]->favID.value_or(0);
    if (button.isSelected()) {
        selectedIDArray_.erase(std::remove(selectedIDArray_.begin(), selectedIDArray_.end(), id), selectedIDArray_.end());
    } else if (!isSelected(id)) {
        selectedIDArray_.push_back(id);
    }
    button.setSelected(!button.isSelected());
}

// Builds a new cell on each call instead of reusing one, so a tick box has just one action and no
// view of an earlier row remains. A row outside the list gets an empty cell.
std::shared_ptr<UITableViewCell> HVUIFavoriteTableView::cellForRow(NSIndexPath indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= favoriteArray_.size()) return cell;
    const auto& favorite = favoriteArray_[static_cast<size_t>(indexPath.row)];
    // The same function gives the table its row height, so the view fills its row exactly.
    const double height = HVUIFavoriteView::getViewHeight(favorite);
    if (!canSelected_) {
        auto view = HVUIFavoriteView::initWithFavorite({0, 0, 320, height}, favorite);
        view->setDelegate(favoriteDelegate_);
        cell->contentView()->addSubview(view);
        return cell;
    }
    // The view moves 30 to the right for the tick box and narrows to 290, so it still ends at 320.
    auto view = HVUIFavoriteView::initWithFavorite({30, 0, 290, height}, favorite);
    view->setHideRemove(true);
    view->setDelegate(favoriteDelegate_);
    cell->contentView()->addSubview(view);
    auto tick = ActivityViews::tickBox({5, 10, 32, 32});
    tick->setTag(indexPath.row);
    // The tick is restored from the stored ids, since a rebuilt cell knows nothing of earlier
    // taps.
    tick->setSelected(isSelected(favorite->favID.value_or(0)));
    tick->addTarget(tick.get(), [this](UIControl& control) { btnCheckClick(static_cast<UIButton&>(control)); },
                    UIControl::touchUpInside);
    cell->contentView()->addSubview(tick);
    return cell;
}

}  // namespace quenta

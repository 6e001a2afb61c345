/*
 * Adds pull-to-refresh at the top and pull-to-load at the bottom of a table. As the table's scroll
 * delegate it passes scrolling to the header or footer view, which calls back when pulled far
 * enough, and that starts loadNewer() or loadOlder(). The newer load ends after a fixed time, the
 * older one when its owner calls olderAnswered() and a minimum time has passed. Owners should call
 * placeFooter() after the rows change.
 */
#include "iPhone/UI/Activity/PullPagedList.h"

#include <algorithm>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"

namespace quenta {

// The list must already be held by a shared_ptr here, because it hands itself to both views and to
// the table as delegate. An empty header text leaves the header out, and pulling down then starts
// nothing.
std::shared_ptr<PullPagedList> PullPagedList::attach(UITableView& table, const Texts& texts, Loads loads) {
    auto list = std::make_shared<PullPagedList>(table, std::move(loads));
    const Size size = table.bounds().size;
    if (!texts.header.empty()) {
        // One table height above the content, so it stays out of sight until the table is pulled
        // down.
        list->header_ = PLRRefreshTableHeaderView::create({0, -size.height, size.width, size.height}, texts.header);
        list->header_->setDelegate(list);
        table.addSubview(list->header_);
        list->header_->refreshLastUpdatedDate();
    }
    list->footer_ = HVUIRefreshFooterView::create({0, size.height, size.width, size.height});
    list->footer_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    list->footer_->setNormalText(texts.footerNormal);
    list->footer_->setPullingText(texts.footerPulling);
    list->footer_->setLoadingText(texts.footerLoading);
    list->footer_->setDelegate(list);
    table.addSubview(list->footer_);
    table.setDelegate(list);
    return list;
}

// Keeps only a reference to the table, which must therefore outlive the list.
PullPagedList::PullPagedList(UITableView& table, Loads loads)
    : table_(table), loads_(std::move(loads)) {}

PullPagedList::~PullPagedList() {
    if (newerTimer_) RunLoop::main().cancel(newerTimer_);
    if (olderTimer_) RunLoop::main().cancel(olderTimer_);
}

// The header closes after kNewerLoadingTime whether or not an answer has come.
void PullPagedList::loadNewer() {
    newReloading_ = true;
    // Without this, the timer of an earlier call would close the header too early for the new
    // load.
    if (newerTimer_) RunLoop::main().cancel(newerTimer_);
    std::weak_ptr<PullPagedList> weakSelf = weak_from_this();
    newerTimer_ = RunLoop::main().postAfter(kNewerLoadingTime, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->newerTimer_ = 0;
        self->newReloading_ = false;
        if (self->header_) self->header_->plrRefreshScrollViewDataSourceDidFinishedLoading(self->table_);
    });
    if (loads_.newer) loads_.newer();
}

// Two flags are raised: historyReloading_ waits for the answer, historyDelayReloading_ for the
// minimum time. A fast answer leaves the closing to the timer and a slow one closes the footer
// itself, so the loading text does not just flash by.
void PullPagedList::loadOlder() {
    if (historyReloading_ || historyDelayReloading_) return;
    historyReloading_ = true;
    historyDelayReloading_ = true;
    if (footer_) footer_->setState(RefreshState::loading);
    std::weak_ptr<PullPagedList> weakSelf = weak_from_this();
    olderTimer_ = RunLoop::main().postAfter(kOlderMinimumTime, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->olderTimer_ = 0;
        self->historyDelayReloading_ = false;
        if (!self->historyReloading_) self->endOlder();
    });
    // Called last, so an answer that arrives during the call finds the flags and the timer already
    // set.
    if (loads_.older) loads_.older();
}

void PullPagedList::olderAnswered() {
    historyReloading_ = false;
    if (!historyDelayReloading_) endOlder();
}

void PullPagedList::endOlder() {
    if (footer_) footer_->refreshScrollViewDataSourceDidFinishedLoading(table_);
}

// Puts the footer below the content, but never above the table's lower edge. In a table 400 high,
// content ending at 304 puts it at 400 and content ending at 904 puts it at 904.
void PullPagedList::placeFooter() {
    if (!footer_) return;
    double bottom = 0;
    if (table_.numberOfSections() > 0) bottom = table_.rectForFooterInSection(table_.numberOfSections() - 1).maxY();
    if (table_.tableFooterView()) bottom += table_.tableFooterView()->frame().size.height;
    const Size size = table_.bounds().size;
    footer_->setFrame({0, std::max(bottom, size.height), size.width, size.height});
}

// A negative offset means the table is pulled down past its top, which concerns the header; any
// other offset goes to the footer.
void PullPagedList::scrollViewDidScroll(UIScrollView& scrollView) {
    if (scrollView.contentOffset().y < 0) {
        if (header_) header_->plrRefreshScrollViewDidScroll(scrollView);
    } else if (footer_) {
        footer_->refreshScrollViewDidScroll(scrollView);
    }
}

void PullPagedList::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (scrollView.contentOffset().y < 0) {
        if (header_) header_->plrRefreshScrollViewDidEndDragging(scrollView);
    } else if (footer_) {
        footer_->refreshScrollViewDidEndDragging(scrollView);
    }
}

void PullPagedList::plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) { loadNewer(); }

bool PullPagedList::plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) { return newReloading_; }

// Gives the current time at each request; no time of the last load is stored.
std::optional<Date> PullPagedList::plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView&) {
    return dateNow();
}

void PullPagedList::refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView&) { loadOlder(); }

// The same test that guards loadOlder(), so the footer counts as loading until both the answer and
// the minimum time are in.
bool PullPagedList::refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView&) {
    return historyReloading_ || historyDelayReloading_;
}

double PullPagedList::tableViewFrameHeight() {
    return table_.bounds().size.height;
}

}  // namespace quenta

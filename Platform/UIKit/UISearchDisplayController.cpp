/*
 * Turns the search bar's editing, typing and cancel events into a search session with a results
 * table. Editing and cancelling both go through setActive, which keeps active_ and the delegate's
 * begin and end reports in step. Text changes count only during a session and show or hide the
 * table. Whether the table is showing is read from its superview, not kept in a flag of its own,
 * so a session can be active with no table on screen.
 */
#include "Platform/UIKit/UISearchDisplayController.h"

namespace quenta {

UISearchDisplayController::UISearchDisplayController(const std::shared_ptr<UISearchBar>& searchBar,
                                                     const std::shared_ptr<UIViewController>& contentsController)
    : searchBar_(searchBar.get()), contents_(contentsController) {
    // The bar has room for one controller, so a later one for the same bar takes the place of an
    // earlier one.
    if (searchBar_) searchBar_->displayController_ = this;
    resultsTable_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    // Opaque, so that the contents it covers do not show through its rows.
    resultsTable_->setBackgroundColor(UIColor::white(1));
}

UISearchDisplayController::~UISearchDisplayController() {
    // Clears the link only if it is still this controller's; a newer controller may have taken
    // over the bar.
    if (searchBar_ && searchBar_->displayController_ == this) searchBar_->displayController_ = nullptr;
    // The contents view shares ownership of the table and would go on showing it.
    resultsTable_->removeFromSuperview();
}

template <typename Member>
void UISearchDisplayController::tell(Member member) {
    const auto delegate = delegate_.lock();
    if (delegate && (*delegate).*member) ((*delegate).*member)(*this);
}

void UISearchDisplayController::setSearchResultsDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
    resultsTable_->setDataSource(std::move(dataSource));
}

void UISearchDisplayController::setSearchResultsDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
    resultsTable_->setTableDelegate(std::move(delegate));
}

void UISearchDisplayController::setActive(bool visible, bool animated) {
    // Repeated calls stop here, so editing again during a session sends no second set of begin
    // reports.
    if (visible == active_) return;
    if (visible) {
        tell(&UISearchDisplayDelegate::searchDisplayControllerWillBeginSearch);
        // Set between the two reports: a delegate asking isActive() gets false in the first and
        // true in the second.
        active_ = true;
        if (searchBar_) searchBar_->setShowsCancelButton(true, animated);
        tell(&UISearchDisplayDelegate::searchDisplayControllerDidBeginSearch);
        return;
    }
    tell(&UISearchDisplayDelegate::searchDisplayControllerWillEndSearch);
    // Hidden explicitly, because text set in code is not reported as typing and so emptying the
    // field below would not do it.
    hideResults();
    active_ = false;
    if (searchBar_) {
        searchBar_->setText("");
        searchBar_->resignFirstResponder();
        searchBar_->setShowsCancelButton(false, animated);
    }
    tell(&UISearchDisplayDelegate::searchDisplayControllerDidEndSearch);
}

void UISearchDisplayController::searchBarDidBeginEditing() { setActive(true, true); }

void UISearchDisplayController::searchBarCancelButtonClicked() { setActive(false, true); }

void UISearchDisplayController::searchBarTextDidChange() {
    if (!active_ || !searchBar_) return;
    // A copy, so the string handed to the delegate stays the same if a callback changes the bar's
    // text.
    const std::string searchString = searchBar_->text();
    if (searchString.empty()) {
        hideResults();
        return;
    }
    // Comes before the reload, so the table has its frame and place in the view when it asks for
    // rows.
    showResults();
    const auto delegate = delegate_.lock();
    const bool reload = !delegate || !delegate->shouldReloadTableForSearchString ||
                        delegate->shouldReloadTableForSearchString(*this, searchString);
    if (reload) resultsTable_->reloadData();
}

void UISearchDisplayController::showResults() {
    const auto contents = contents_.lock();
    // With the table already up, further typing only reloads it and the show reports are not
    // repeated.
    if (isShowingResults() || !contents || !searchBar_) return;
    const auto view = contents->view();
    const auto delegate = delegate_.lock();
    if (delegate && delegate->willShowSearchResultsTableView) delegate->willShowSearchResultsTableView(*this, *resultsTable_);
    const auto barInView = searchBar_->convertRectToView(searchBar_->bounds(), view.get());
    // The table starts at the bar's lower edge in the contents view, or at the standard bar height
    // if the conversion gives no result. A bar from 20 to 64 in a view 480 high leaves a table 416
    // high; the maximum below keeps the height from going negative.
    const double top = barInView ? barInView->maxY() : UISearchBar::kHeight;
    const Size size = view->bounds().size;
    resultsTable_->setFrame(makeRect(0, top, size.width, std::max(0.0, size.height - top)));
    view->addSubview(resultsTable_);
    if (delegate && delegate->didShowSearchResultsTableView) delegate->didShowSearchResultsTableView(*this, *resultsTable_);
}

void UISearchDisplayController::hideResults() {
    // Ending a search that never showed results sends no hide reports.
    if (!isShowingResults()) return;
    const auto delegate = delegate_.lock();
    if (delegate && delegate->willHideSearchResultsTableView) delegate->willHideSearchResultsTableView(*this, *resultsTable_);
    resultsTable_->removeFromSuperview();
    if (delegate && delegate->didHideSearchResultsTableView) delegate->didHideSearchResultsTableView(*this, *resultsTable_);
}

}  // namespace quenta

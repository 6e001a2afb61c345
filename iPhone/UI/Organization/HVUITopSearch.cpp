/*
 * Ties a search bar, a search display controller and its results table to one directory view that
 * is held weakly. Typing only clears searchResultShowNow_, and while that flag is false a results
 * table that appears is hidden again behind the dimming overlay. Pressing search sets the flag,
 * lets the delegate prepare, and then reloads the table, whose callbacks ask the delegate for rows
 * using the bar's current text. Beginning a search shifts the view and switches the delegate to
 * search mode; ending it undoes both after a short delay.
 */
#include "iPhone/UI/Organization/HVUITopSearch.h"

#include <algorithm>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/AffineTransform.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

namespace quenta {

namespace {
constexpr auto kExitDelay = std::chrono::milliseconds(100);
constexpr double kNoResultsTop = 40;
constexpr double kNoResultsHeight = 30;

std::shared_ptr<UILabel> makeNoResultsLabel() {
    auto label = std::make_shared<UILabel>();
    label->setText(HVUITopSearch::kNoResultsText);
    label->setFont(UIFont::boldSystemFontOfSize(20));
    label->setTextColor(UIColor::white(0.55));
    label->setTextAlignment(UITextAlignment::center);
    label->setHidden(true);
    return label;
}
}  // namespace

// The bar and the delegate view must not be null, since both are dereferenced here. The callbacks
// installed below capture this object's address, so the object must stay where it was built; that
// is why copying is deleted.
HVUITopSearch::HVUITopSearch(const std::shared_ptr<UISearchBar>& topSearchBar, const std::shared_ptr<UIView>& delegateView,
                             const std::shared_ptr<UIViewController>& ownController, std::string cancelTitle,
                             std::optional<Rect> overlayFrame)
    : topSearchBar_(topSearchBar),
      cancelTitle_(std::move(cancelTitle)),
      delegateView_(delegateView),
      displayController_(std::make_unique<UISearchDisplayController>(topSearchBar, ownController)),
      noResultsLabel_(makeNoResultsLabel()) {
    // Edited text no longer matches the results that were fetched, so the table must not be
    // revealed until the search button is pressed again.
    barDelegate_->textDidChange = [this](UISearchBar&, const std::string&) { searchResultShowNow_ = false; };
    barDelegate_->shouldChangeTextInRange = [](UISearchBar&, TextRange, std::string_view) { return true; };
    barDelegate_->searchBarSearchButtonClicked = [this](UISearchBar&) { searchButtonClicked(); };
    barDelegate_->searchBarCancelButtonClicked = [this](UISearchBar& bar) { bar.resignFirstResponder(); };
    topSearchBar_->setDelegate(barDelegate_);

    displayDelegate_->searchDisplayControllerDidBeginSearch = [this](UISearchDisplayController&) { beginSearch(); };
    displayDelegate_->searchDisplayControllerDidEndSearch = [this](UISearchDisplayController&) { endSearch(); };
    // Returning false keeps typing from reloading the table; searchButtonClicked does the reload
    // itself.
    displayDelegate_->shouldReloadTableForSearchString = [](UISearchDisplayController&, const std::string&) { return false; };
    displayDelegate_->didShowSearchResultsTableView = [this](UISearchDisplayController&, UITableView&) {
        keepResultsOverTheSearchedView();
        // The controller brings up its table on its own while the user types. Without a pressed
        // search button it is swapped for the overlay at once.
        if (!searchResultShowNow_) showResultsTable(false);
    };
    displayDelegate_->didHideSearchResultsTableView = [this](UISearchDisplayController&, UITableView&) {
        searchBlackBgView_->setHidden(true);
    };
    displayController_->setDelegate(displayDelegate_);

    results_->numberOfRowsInSection = [this](UITableView&, int) {
        const auto owner = delegate();
        // The delegate view may already be gone, and the table is then simply empty.
        return owner ? static_cast<int>(owner->numberOfRowForSearchKey(topSearchBar_->text())) : 0;
    };
    results_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        const auto owner = delegate();
        auto cell = owner ? owner->cellForSearchAtRow(table, static_cast<uint32_t>(path.row), topSearchBar_->text()) : nullptr;
        // The table needs a cell for each row it asks about, so a blank one stands in when the
        // delegate is gone or returns null.
        return cell ? cell : std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    };
    resultsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        if (const auto owner = delegate()) owner->selectRowAtRow(table, static_cast<uint32_t>(path.row), topSearchBar_->text());
        table.deselectRowAtIndexPath(path, true);
    };
    displayController_->setSearchResultsDataSource(results_);
    displayController_->setSearchResultsDelegate(resultsDelegate_);
    resultsTable()->setRowHeight(kRowHeight);

    searchBlackBgView_ = std::make_shared<UIView>(overlayFrame.value_or(Rect{0, 0, 320, delegateView->bounds().size.height}));
    searchBlackBgView_->setBackgroundColor(UIColor{0, 0, 0, 1});
    searchBlackBgView_->setAlpha(kOverlayAlpha);
    searchBlackBgView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    searchBlackBgView_->setHidden(true);
    // A tap on the dimmed view ends the search, as the cancel button does.
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // Ending goes through the display controller, so its end callback runs the same exit path as
    // for the cancel button.
    tap->addTarget(this, [this](UIGestureRecognizer&) { setActive(false, true); });
    searchBlackBgView_->addGestureRecognizer(tap);
    // As a subview of the searched view, the overlay moves along with it when search mode
    // translates the view.
    delegateView->addSubview(searchBlackBgView_);
    // Being inside the results table, the label disappears whenever the table is hidden.
    resultsTable()->addSubview(noResultsLabel_);
}

HVUITopSearch::~HVUITopSearch() {
    *alive_ = false;
    // The delegate view also holds the overlay and can outlive this object, so the overlay, whose
    // tap handler points here, has to be taken out explicitly.
    searchBlackBgView_->removeFromSuperview();
}

std::shared_ptr<HVUITopSearchDelegate> HVUITopSearch::delegate() const {
    // Gives null both when the view has been destroyed and when it does not implement the delegate
    // interface, so each caller checks the result.
    return std::dynamic_pointer_cast<HVUITopSearchDelegate>(delegateView_.lock());
}

bool HVUITopSearch::showsResults() const {
    return displayController_->isShowingResults() && !resultsTable()->isHidden();
}

void HVUITopSearch::beginSearch() {
    topSearchBar_->setShowsCancelButton(true, true);
    topSearchBar_->cancelButton()->setTitle(cancelTitle_, UIControl::normal);
    const auto view = delegateView_.lock();
    const auto owner = delegate();
    if (!view || !owner) return;
    UIView::beginAnimations(kAnimation);
    UIView::setAnimationDuration(0.3);
    // A positive offset moves the view down and a negative one up. The translation is absolute, so
    // beginning twice does not add up.
    view->setTransform(AffineTransform::translation(0, owner->searchModeOffset()));
    UIView::commitAnimations();
    owner->setSearchMode(true);
}

void HVUITopSearch::endSearch() {
    // The task may run after this object has been destroyed. Its weak pointer expires together
    // with alive_, the only owner of the flag, so the member call is then skipped.
    RunLoop::main().postAfter(kExitDelay, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) exitSearchModel();
    });
}

// Puts the delegate and the view back to normal. It can run after the view is gone: the overlay is
// still hidden, and only the steps that need the view are skipped.
void HVUITopSearch::exitSearchModel() {
    if (const auto owner = delegate()) owner->setSearchMode(false);
    const auto view = delegateView_.lock();
    UIView::beginAnimations(kAnimation);
    UIView::setAnimationDuration(0.2);
    if (view) view->setTransform(AffineTransform::identity());
    searchBlackBgView_->setHidden(true);
    UIView::commitAnimations();
}

void HVUITopSearch::searchButtonClicked() {
    if (topSearchBar_->text().empty()) return;
    // Set before the table is touched, so that a callback reporting the table as shown does not
    // hide it again.
    searchResultShowNow_ = true;
    // The delegate hears the key before the reload, so it can gather its matches before rows are
    // counted.
    if (const auto owner = delegate()) owner->searchWillShowResults(topSearchBar_->text());
    resultsTable()->setRowHeight(kRowHeight);
    resultsTable()->reloadData();
    noResultsLabel_->setFrame({{0, kNoResultsTop}, {resultsTable()->bounds().size.width, kNoResultsHeight}});
    // Read after the reload, so the count belongs to the new key and not to the previous search.
    noResultsLabel_->setHidden(resultsTable()->numberOfRowsInSection(0) > 0);
    showResultsTable(true);
}

void HVUITopSearch::keepResultsOverTheSearchedView() {
    const auto view = delegateView_.lock();
    const auto& table = resultsTable();
    const auto parent = table->superview();
    const auto holder = view ? view->superview() : nullptr;
    if (!holder || !parent) return;
    // Where the searched view lies before search mode moves it up: the room down to the done bar.
    const Size size = view->bounds().size;
    // The centre and bounds are unaffected by the view's transform, unlike its frame. A 320 by 416
    // view centred at (160, 208) gives the origin (0, 0) even while it is translated.
    const Rect unmoved{{view->center().x - size.width / 2, view->center().y - size.height / 2}, size};
    const auto searched = holder->convertRectToView(unmoved, parent.get());
    if (!searched) return;
    Rect frame = table->frame();
    // Both bottom edges are in the coordinates of the table's parent. A table from y 0 to 480 over
    // a view ending at 416 is cut to a height of 416, and the lower bound of 0 prevents a negative
    // height.
    frame.size.height = std::max(0.0, std::min(frame.maxY(), searched->maxY()) - frame.origin.y);
    table->setFrame(frame);
}

// The table and the overlay are always switched in opposite directions, so one of them covers the
// view while the other is hidden. Stacking order is adjusted only when the overlay becomes visible
// and is attached to a parent.
void HVUITopSearch::showResultsTable(bool show) {
    resultsTable()->setHidden(!show);
    searchBlackBgView_->setHidden(show);
    const auto parent = searchBlackBgView_->superview();
    if (!parent || show) return;
    parent->bringSubviewToFront(searchBlackBgView_);
    // The bar stays above the dimming: its field and cancel button keep working.
    if (topSearchBar_->superview() == parent) parent->bringSubviewToFront(topSearchBar_);
}

}  // namespace quenta

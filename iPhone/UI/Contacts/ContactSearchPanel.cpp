/*
 * Searches the owner's list as the user types and shows the outcome in the search display's table.
 * Each text change goes through search to search_; the outcome comes back through searchListener_
 * to showResults, which stores it, reloads the table and lifts the dark layer. resultShowNow_
 * records whether the stored result is ready. The owner has to set the list and the results source
 * before the user types, and must not call resultsTable after releaseSearchController.
 */
#include "iPhone/UI/Contacts/ContactSearchPanel.h"

#include <chrono>

#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

namespace {
using namespace std::chrono_literals;
constexpr double kBarHeight = 44;
}  // namespace

// The callbacks set here capture this, so the panel has to stay at one address, which the deleted
// copying secures.
ContactSearchPanel::ContactSearchPanel(double width, const std::shared_ptr<UIViewController>& contents,
                                       std::optional<size_t> maxLength, Rect overlayFrame, Owner owner)
    : owner_(std::move(owner)), maxLength_(maxLength) {
    header_ = std::make_shared<UIView>(Rect{0, 0, width, kBarHeight});
    auto overflow = std::make_shared<UIImageView>(Rect{0, -200, 320, 200});
    overflow->setImage(UIImage::imageNamed("overflow.png"));
    header_->addSubview(overflow);
    bar_ = std::make_shared<UISearchBar>(Rect{0, 0, width, kBarHeight});
    bar_->searchField()->placeholder = kPlaceholder;
    bar_->searchField()->autocorrectionType = UITextField::AutocorrectionType::no;
    bar_->searchField()->autocapitalizationType = UITextField::AutocapitalizationType::none;
    bar_->setTranslucent(true);
    header_->addSubview(bar_);
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    spinner_->setFrame({200, 12, 20, 20});
    spinner_->setHidesWhenStopped(true);
    bar_->addSubview(spinner_);

    overlay_ = std::make_shared<UIView>(overlayFrame);
    overlay_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    overlay_->setBackgroundColor(UIColor::white(0, 0.8));
    overlay_->setHidden(true);

    barListener_ = std::make_shared<UISearchBarDelegate>();
    barListener_->textDidChange = [this](UISearchBar&, const std::string& text) { search(text); };
    barListener_->searchBarSearchButtonClicked = [this](UISearchBar& bar) {
        if (!bar.text().empty()) search(bar.text());
    };
    barListener_->searchBarCancelButtonClicked = [this](UISearchBar& bar) {
        bar.resignFirstResponder();
        if (owner_.cancelled) owner_.cancelled();
    };
    barListener_->shouldChangeTextInRange = [this](UISearchBar& bar, TextRange range, std::string_view replacement) {
        if (!maxLength_) return true;
        // Lengths are in UTF-16 units, so most emoji count as two. With a limit of 20 and 18 units
        // present, replacing 3 by 5 gives 18 - 3 + 5 = 20 and passes, while 6 new units are
        // refused. The min keeps the unsigned subtraction from wrapping when the range is longer
        // than the text.
        const size_t now = UnicodeText::utf16Length(bar.text());
        return now - std::min(range.length, now) + UnicodeText::utf16Length(replacement) <= *maxLength_;
    };
    bar_->setDelegate(barListener_);

    searchListener_ = std::make_shared<HVDContacterSearchDelegate>();
    searchListener_->onContacterSearchResult = [this](const ContacterSearchResult& found) { showResults(found); };
    search_.setDelegate(searchListener_);

    display_ = std::make_unique<UISearchDisplayController>(bar_, contents);
    displayListener_ = std::make_shared<UISearchDisplayDelegate>();
    displayListener_->searchDisplayControllerWillBeginSearch = [this](UISearchDisplayController&) {
        bar_->setShowsCancelButton(true, true);
        bar_->cancelButton()->setTitle("返回", UIControl::normal);
        // A search that begins within 50 ms of the last one's end must stop that end's task, or it
        // would slide the owner's views back while the search is open.
        if (endTimer_) RunLoop::main().cancel(*endTimer_);
        endTimer_.reset();
        if (owner_.slide) owner_.slide(true);
        search_.clearCache();
    };
    displayListener_->didShowSearchResultsTableView = [this](UISearchDisplayController&, UITableView&) {
        // The table may come up before the result does; it is then hidden again and the dark layer
        // takes its place.
        if (!resultShowNow_) searchResultShouldShow(false);
    };
    displayListener_->willHideSearchResultsTableView = [this](UISearchDisplayController&, UITableView&) {
        overlay_->setHidden(true);
    };
    // Typing must not reload the table by itself, since the result can come later; search and
    // showResults do the reload.
    displayListener_->shouldReloadTableForSearchString = [](UISearchDisplayController&, const std::string&) { return false; };
    displayListener_->searchDisplayControllerWillEndSearch = [this](UISearchDisplayController&) {
        endTimer_ = RunLoop::main().postAfter(50ms, [this] {
            endTimer_.reset();
            overlay_->setHidden(true);
            if (owner_.slide) owner_.slide(false);
        });
    };
    display_->setDelegate(displayListener_);
    display_->searchResultsTableView()->setRowHeight(kResultRowHeight);
}

ContactSearchPanel::~ContactSearchPanel() {
    // The pending task captures this and would otherwise run on a destroyed panel.
    if (endTimer_) RunLoop::main().cancel(*endTimer_);
}

void ContactSearchPanel::setResultsSource(std::weak_ptr<UITableViewDataSource> source, std::weak_ptr<UITableViewDelegate> delegate) {
    if (!display_) return;
    display_->setSearchResultsDataSource(std::move(source));
    display_->setSearchResultsDelegate(std::move(delegate));
}

void ContactSearchPanel::releaseSearchController() { display_.reset(); }

void ContactSearchPanel::search(const std::string& text) {
    if (text.empty()) {
        search_.clearCache();
        return;
    }
    // With nothing to look through, an empty result counts as ready at once, without the spinner.
    if (list_.empty()) {
        results_ = {};
        resultShowNow_ = true;
        if (display_) resultsTable().reloadData();
        return;
    }
    // A true return leaves the ready flag and the spinner alone; on false the result is marked as
    // not ready and the spinner turns until showResults stops it.
    if (search_.search(text, list_)) return;
    resultShowNow_ = false;
    spinner_->startAnimating();
}

void ContactSearchPanel::showResults(const ContacterSearchResult& found) {
    spinner_->stopAnimating();
    results_ = found;
    resultShowNow_ = true;
    // The result is kept even after the display is released, but resultsTable would then
    // dereference a null pointer.
    if (!display_) return;
    resultsTable().setRowHeight(kResultRowHeight);
    resultsTable().reloadData();
    searchResultShouldShow(true);
}

void ContactSearchPanel::searchResultShouldShow(bool show) {
    if (display_) resultsTable().setHidden(!show);
    overlay_->setHidden(show);
}

std::shared_ptr<UIView> ContactSearchPanel::resultsHeaderView() {
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, kResultsHeaderHeight});
    header->setAlpha(0.9);
    header->setBackgroundColor(std::nullopt);
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, kResultsHeaderHeight});
    background->setImage(UIImage::imageNamed("group_bg.png"));
    header->addSubview(background);
    auto label = std::make_shared<UILabel>(Rect{5, 5, 265, 30});
    label->setBackgroundColor(std::nullopt);
    label->setText("搜索结果如下：");
    header->addSubview(label);
    return header;
}

}  // namespace quenta

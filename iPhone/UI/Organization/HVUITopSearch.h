#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchBarDelegate.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UISearchDisplayDelegate.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Organization/HVUITopSearchDelegate.h"

namespace quenta {

// A member search over a directory view, run from a search bar: while the user types the view is
// only dimmed by a black overlay; the results (rows kRowHeight high, from the delegate, for the
// bar's text) are fetched and shown when the search button is pressed, with kNoResultsText on an
// empty table; they never reach below the delegate view. The bar stays above the dimming; the
// cancel button or a tap on the dimmed view ends the search. Entering the search moves the view
// down by the delegate's offset, ending it moves it back 0.1 s later. The delegate must be a view;
// it is not retained. Main thread only.
class HVUITopSearch {
public:
    static constexpr double kRowHeight = 56;
    static constexpr double kOverlayAlpha = 0.8;
    static constexpr const char* kAnimation = "subjectView-Translation";
    static constexpr const char* kNoResultsText = "无结果";

    // The overlay covers `overlayFrame` of the delegate view (none: all of it); the cancel button
    // reads `cancelTitle` while the search is active.
    HVUITopSearch(const std::shared_ptr<UISearchBar>& topSearchBar, const std::shared_ptr<UIView>& delegateView,
                  const std::shared_ptr<UIViewController>& ownController, std::string cancelTitle = "返回",
                  std::optional<Rect> overlayFrame = std::nullopt);
    ~HVUITopSearch();
    HVUITopSearch(const HVUITopSearch&) = delete;
    HVUITopSearch& operator=(const HVUITopSearch&) = delete;

    void setActive(bool active, bool animated) { displayController_->setActive(active, animated); }
    bool isActive() const { return displayController_->isActive(); }
    const std::shared_ptr<UISearchBar>& topSearchBar() const { return topSearchBar_; }
    const std::shared_ptr<UITableView>& resultsTable() const { return displayController_->searchResultsTableView(); }
    const std::shared_ptr<UIView>& searchBlackBgView() const { return searchBlackBgView_; }
    const std::shared_ptr<UILabel>& noResultsLabel() const { return noResultsLabel_; }
    bool searchResultShowNow() const { return searchResultShowNow_; }
    // Whether the results are on screen (the table is there and not hidden while typing).
    bool showsResults() const;

    // The keyboard's search key: fetch and show the results for the bar's text (none for no text).
    void searchButtonClicked();
    void exitSearchModel();

private:
    std::shared_ptr<HVUITopSearchDelegate> delegate() const;
    void beginSearch();
    void endSearch();
    void showResultsTable(bool show);
    // The results end where the searched view ends when not moved up for the search, so what the
    // screen keeps below it (a done bar) stays in sight and the last row just above it.
    void keepResultsOverTheSearchedView();

    std::shared_ptr<UISearchBar> topSearchBar_;
    std::string cancelTitle_;
    std::weak_ptr<UIView> delegateView_;
    std::unique_ptr<UISearchDisplayController> displayController_;
    std::shared_ptr<UIView> searchBlackBgView_;
    std::shared_ptr<UILabel> noResultsLabel_;
    bool searchResultShowNow_ = false;
    std::shared_ptr<UISearchBarDelegate> barDelegate_ = std::make_shared<UISearchBarDelegate>();
    std::shared_ptr<UISearchDisplayDelegate> displayDelegate_ = std::make_shared<UISearchDisplayDelegate>();
    std::shared_ptr<UITableViewDataSource> results_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> resultsDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta

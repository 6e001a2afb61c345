#pragma once

#include <memory>

#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// Runs a search over a screen: when its search bar starts editing the search begins (will begin,
// the cancel button shows, did begin); while the bar holds text a results table covers the
// contents controller's view below the bar (will show, did show; then reloaded unless the
// delegate says no), and it goes when the text is emptied (will hide, did hide). The cancel button
// ends the search: will end, the results table hidden, the text emptied, the bar's editing ended
// and its cancel button hidden, did end. The results table takes the results data source and
// delegate. The search bar and the contents controller are not retained; neither is the delegate.
// Main thread only.
class UISearchDisplayController {
public:
    UISearchDisplayController(const std::shared_ptr<UISearchBar>& searchBar,
                              const std::shared_ptr<UIViewController>& contentsController);
    ~UISearchDisplayController();
    UISearchDisplayController(const UISearchDisplayController&) = delete;
    UISearchDisplayController& operator=(const UISearchDisplayController&) = delete;

    UISearchBar* searchBar() const { return searchBar_; }
    std::shared_ptr<UIViewController> searchContentsController() const { return contents_.lock(); }
    std::shared_ptr<UISearchDisplayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UISearchDisplayDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<UITableView>& searchResultsTableView() const { return resultsTable_; }
    void setSearchResultsDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
    void setSearchResultsDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    bool isActive() const { return active_; }
    // Begins or ends the search as the bar's editing and cancel button do.
    void setActive(bool visible, bool animated);
    // Whether the results table is shown over the contents.
    bool isShowingResults() const { return resultsTable_->superview() != nullptr; }

private:
    friend class UISearchBar;
    void searchBarDidBeginEditing();
    void searchBarTextDidChange();
    void searchBarCancelButtonClicked();
    void showResults();
    void hideResults();
    template <typename Member>
    void tell(Member member);

    UISearchBar* searchBar_;  // the bar forgets this controller, and this the bar, when either goes
    std::weak_ptr<UIViewController> contents_;
    std::weak_ptr<UISearchDisplayDelegate> delegate_;
    std::shared_ptr<UITableView> resultsTable_ = std::make_shared<UITableView>();
    bool active_ = false;
};

}  // namespace quenta

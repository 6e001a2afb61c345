#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchBarDelegate.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UISearchDisplayDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Shared/HVDContacterSearch.h"

namespace quenta {

class UIViewController;

// The search of the personal contact lists: the bar in the table header (with the picture shown
// above it when the table is pulled down), the search display over the owner's contents, the
// deferred incremental search with its spinner, and the dark layer that covers the list while no
// result is ready. The owner gives the list searched, draws the result rows through its own data
// source (`results()`), and moves its views when the search begins and ends.
class ContactSearchPanel {
public:
    static constexpr const char* kPlaceholder = "输入姓名或拼音或者电话号码查询";
    static constexpr double kResultRowHeight = 62;
    static constexpr double kResultsHeaderHeight = 40;

    struct Owner {
        // The search begins (true) or has ended (false): the owner slides its views.
        std::function<void(bool searching)> slide;
        // The cancel button was pressed.
        std::function<void()> cancelled;
    };

    // `maxLength`: the most characters the text may hold (none: no limit). `overlayFrame`: where the
    // dark layer lies in the owner's view, which adds `overlay()` itself.
    ContactSearchPanel(double width, const std::shared_ptr<UIViewController>& contents, std::optional<size_t> maxLength,
                       Rect overlayFrame, Owner owner);
    ~ContactSearchPanel();
    ContactSearchPanel(const ContactSearchPanel&) = delete;
    ContactSearchPanel& operator=(const ContactSearchPanel&) = delete;

    // The table header: 44 points high, the bar in it.
    const std::shared_ptr<UIView>& header() const { return header_; }
    const std::shared_ptr<UISearchBar>& searchBar() const { return bar_; }
    const std::shared_ptr<UIView>& overlay() const { return overlay_; }
    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }
    UITableView& resultsTable() const { return *display_->searchResultsTableView(); }
    void setResultsSource(std::weak_ptr<UITableViewDataSource> source, std::weak_ptr<UITableViewDelegate> delegate);
    // Drops the search display (the owner goes away).
    void releaseSearchController();

    // The list searched, and the result of the last search.
    void setSearchList(HVDContacterSearch::List list) { list_ = std::move(list); }
    const ContacterSearchResult& results() const { return results_; }
    bool resultReady() const { return resultShowNow_; }

    // The header of the result table: "搜索结果如下：" over "group_bg.png".
    static std::shared_ptr<UIView> resultsHeaderView();

private:
    void search(const std::string& text);
    void showResults(const ContacterSearchResult& found);
    void searchResultShouldShow(bool show);

    Owner owner_;
    std::optional<size_t> maxLength_;
    std::shared_ptr<UIView> header_;
    std::shared_ptr<UISearchBar> bar_;
    std::unique_ptr<UISearchDisplayController> display_;
    std::shared_ptr<UIView> overlay_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    std::shared_ptr<UISearchBarDelegate> barListener_;
    std::shared_ptr<UISearchDisplayDelegate> displayListener_;
    std::shared_ptr<HVDContacterSearchDelegate> searchListener_;
    HVDContacterSearch search_;
    HVDContacterSearch::List list_;
    ContacterSearchResult results_;
    bool resultShowNow_ = false;
    std::optional<TimerId> endTimer_;
};

}  // namespace quenta

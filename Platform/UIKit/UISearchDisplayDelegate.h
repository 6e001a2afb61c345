#pragma once

#include <functional>
#include <string>

namespace quenta {

class UISearchDisplayController;
class UITableView;

// What a search display controller tells and asks its owner; every member is optional and
// called only when set (shouldReloadTableForSearchString not set is answered yes).
struct UISearchDisplayDelegate {
    std::function<void(UISearchDisplayController&)> searchDisplayControllerWillBeginSearch;
    std::function<void(UISearchDisplayController&)> searchDisplayControllerDidBeginSearch;
    std::function<void(UISearchDisplayController&)> searchDisplayControllerWillEndSearch;
    std::function<void(UISearchDisplayController&)> searchDisplayControllerDidEndSearch;
    std::function<void(UISearchDisplayController&, UITableView&)> willShowSearchResultsTableView;
    std::function<void(UISearchDisplayController&, UITableView&)> didShowSearchResultsTableView;
    std::function<void(UISearchDisplayController&, UITableView&)> willHideSearchResultsTableView;
    std::function<void(UISearchDisplayController&, UITableView&)> didHideSearchResultsTableView;
    // Whether the results table reloads for the new text.
    std::function<bool(UISearchDisplayController&, const std::string& searchString)> shouldReloadTableForSearchString;
};

}  // namespace quenta

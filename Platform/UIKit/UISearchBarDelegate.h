#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Platform/UIKit/TextRange.h"

namespace quenta {

class UISearchBar;

// What a search bar asks and tells its owner; every member is optional and called only when set
// (questions not set are answered yes).
struct UISearchBarDelegate {
    std::function<bool(UISearchBar&)> searchBarShouldBeginEditing;
    std::function<void(UISearchBar&)> searchBarTextDidBeginEditing;
    std::function<void(UISearchBar&)> searchBarTextDidEndEditing;
    // Typing changed the text (text set in code is not reported).
    std::function<void(UISearchBar&, const std::string& searchText)> textDidChange;
    std::function<bool(UISearchBar&, TextRange, std::string_view replacementText)> shouldChangeTextInRange;
    // The keyboard's search key.
    std::function<void(UISearchBar&)> searchBarSearchButtonClicked;
    std::function<void(UISearchBar&)> searchBarCancelButtonClicked;
};

}  // namespace quenta

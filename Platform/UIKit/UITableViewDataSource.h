#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class UITableView;

// What a table asks its owner about the content. numberOfRowsInSection and cellForRowAtIndexPath
// are needed; every other member is optional and is called only when set, so the table can tell
// whether the owner answers it. Without commitEditingStyle no row can be swiped to delete.
struct UITableViewDataSource {
    std::function<int(UITableView&)> numberOfSectionsInTableView;  // 1 when not set
    std::function<int(UITableView&, int section)> numberOfRowsInSection;
    std::function<std::shared_ptr<UITableViewCell>(UITableView&, NSIndexPath)> cellForRowAtIndexPath;
    std::function<std::optional<std::string>(UITableView&, int section)> titleForHeaderInSection;
    std::function<std::optional<std::string>(UITableView&, int section)> titleForFooterInSection;
    std::function<bool(UITableView&, NSIndexPath)> canEditRowAtIndexPath;  // every row when not set
    std::function<void(UITableView&, UITableViewCell::EditingStyle, NSIndexPath)> commitEditingStyle;
    // The titles of the index strip at the table's right edge (none or empty: no strip), and the
    // section a tapped title goes to (the title's position when not set; below 0: no section).
    std::function<std::vector<std::string>(UITableView&)> sectionIndexTitlesForTableView;
    std::function<int(UITableView&, const std::string& title, int index)> sectionForSectionIndexTitle;
};

// What a table tells its owner and asks about the look of its rows and sections; every member is
// optional. Heights and views are taken as answered (a height of 0 is 0); a header or footer view
// answered as none gives the data source's title its default view. The table's scrolling is
// told to the scroll view's delegate (UIScrollView::setDelegate).
struct UITableViewDelegate {
    std::function<double(UITableView&, NSIndexPath)> heightForRowAtIndexPath;  // rowHeight when not set
    // When set with heightForRowAtIndexPath, the table measures its rows by this cheap answer and
    // asks a row's height only as it comes into view, or as a scroll to a row needs it: a table of
    // rows costly to measure measures what it shows.
    std::function<double(UITableView&, NSIndexPath)> estimatedHeightForRowAtIndexPath;
    std::function<double(UITableView&, int section)> heightForHeaderInSection;
    std::function<double(UITableView&, int section)> heightForFooterInSection;
    std::function<std::shared_ptr<UIView>(UITableView&, int section)> viewForHeaderInSection;
    std::function<std::shared_ptr<UIView>(UITableView&, int section)> viewForFooterInSection;
    std::function<void(UITableView&, NSIndexPath)> didSelectRowAtIndexPath;
    std::function<void(UITableView&, NSIndexPath)> didDeselectRowAtIndexPath;
    std::function<UITableViewCell::EditingStyle(UITableView&, NSIndexPath)> editingStyleForRowAtIndexPath;  // delete
    std::function<std::string(UITableView&, NSIndexPath)> titleForDeleteConfirmationButtonForRowAtIndexPath;
};

}  // namespace quenta

/*
 * Shows the labels as a list to pick from and reports the row tapped. The table's callbacks read
 * commTypeArray_ and selectedIndex_ of the screen, and a tap runs didSelect, which stores the row,
 * marks its cell, informs the observer and leaves, in that order.
 */
#include "iPhone/UI/Contacts/ContacterCommSelectViewController.h"

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {

ContacterCommSelectViewController::ContacterCommSelectViewController(std::vector<std::string> labels)
    : commTypeArray_(std::move(labels)) {
    dataSource_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(commTypeArray_.size()); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        auto cell = table.dequeueReusableCellWithIdentifier("Cell");
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
        cell->textLabel()->setText(commTypeArray_.at(indexPath.row));
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
        // Set in both cases, since a reused cell may still have a checkmark from another row. At
        // first selectedIndex_ is -1, which equals no row.
        cell->setAccessoryType(indexPath.row == selectedIndex_ ? UITableViewCell::AccessoryType::checkmark
                                                               : UITableViewCell::AccessoryType::none);
        return cell;
    };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        didSelect(table, indexPath);
    };
}

void ContacterCommSelectViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::grouped);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(tableView_);
}

void ContacterCommSelectViewController::didSelect(UITableView& table, NSIndexPath indexPath) {
    selectedIndex_ = indexPath.row;
    // The table gives no cell for a row out of sight; the stored index still checks it when the
    // row is next drawn.
    if (const auto cell = table.cellForRowAtIndexPath(indexPath))
        cell->setAccessoryType(UITableViewCell::AccessoryType::checkmark);
    // Told before the pop, so the screen below has the choice when it appears again.
    if (observer_) observer_(selectedIndex_);
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta

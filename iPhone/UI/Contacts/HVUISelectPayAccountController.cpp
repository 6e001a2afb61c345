/*
 * Lets the user move a checkmark over a list of accounts and writes the choice into the accounts
 * only on confirmation. While the screen is open, the choice lives in lastIndexPath_, taken from
 * the isDefault marks in viewDidLoad and moved by taps. popBack turns it into marks, starts the
 * store, tells the delegate and pops. The failure callback works on its own copies, so it does not
 * need this controller to be alive.
 */
#include "iPhone/UI/Contacts/HVUISelectPayAccountController.h"

#include <vector>

#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Shared/SmallBarButton.h"

namespace quenta {

HVUISelectPayAccountController::HVUISelectPayAccountController() {
    setTitle(kTitle);
    dataSource_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(count()); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path.row); };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) { didSelectRow(table, path); };
}

// Compares the pointers, not the contents: handing in the same list again does not reload the
// table, even if its accounts have changed.
void HVUISelectPayAccountController::setPayAccountArray(Accounts accounts) {
    if (accounts == payAccountArray_) return;
    payAccountArray_ = std::move(accounts);
    if (tableView_) tableView_->reloadData();
}

void HVUISelectPayAccountController::viewDidLoad() {
    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::grouped);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setRowHeight(44);
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(tableView_);

    navigationItem().setRightBarButtonItem(smallBarButton("确定", [this] { popBack(); }));

    // The first account marked as default is checked; marks of no, yes, yes give row 1. With no
    // mark the index stays empty and no row is checked.
    lastIndexPath_.reset();
    for (size_t i = 0; i < count(); ++i) {
        if ((*payAccountArray_)[i]->isDefault) {
            lastIndexPath_ = static_cast<int>(i);
            break;
        }
    }
}

void HVUISelectPayAccountController::showChosen(UITableViewCell& cell, bool chosen) {
    cell.setAccessoryType(chosen ? UITableViewCell::AccessoryType::checkmark : UITableViewCell::AccessoryType::none);
    cell.textLabel()->setTextColor(chosen ? Palette::rgb(76, 86, 108) : Palette::rgb(49, 49, 49));
}

std::shared_ptr<UITableViewCell> HVUISelectPayAccountController::cellForRow(int row) {
    auto cell = tableView_->dequeueReusableCellWithIdentifier("Cell");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
    cell->textLabel()->setText((*payAccountArray_)[static_cast<size_t>(row)]->name);
    // An empty lastIndexPath_ equals no row, so the comparison needs no separate check.
    showChosen(*cell, lastIndexPath_ == row);
    return cell;
}

// Only the two affected cells are touched. With row 0 checked, a tap on row 2 marks row 2, clears
// row 0 and stores 2. A cell off the screen is skipped and gets its look from cellForRow later. A
// tap on the checked row only fades the highlight.
void HVUISelectPayAccountController::didSelectRow(UITableView& table, NSIndexPath path) {
    if (lastIndexPath_ != path.row) {
        if (const auto cell = table.cellForRowAtIndexPath(path)) showChosen(*cell, true);
        if (lastIndexPath_) {
            if (const auto old = table.cellForRowAtIndexPath({0, *lastIndexPath_})) showChosen(*old, false);
        }
        lastIndexPath_ = path.row;
    }
    table.deselectRowAtIndexPath(path, true);
}

// Leaves exactly one default in a list that is not empty. With three accounts, the first of them
// default, and row 2 checked, marked keeps true, false, false and the accounts become false,
// false, true.
void HVUISelectPayAccountController::popBack() {
    const int chosen = lastIndexPath_.value_or(0);
    std::vector<bool> marked;
    for (size_t i = 0; i < count(); ++i) {
        // The old mark must be saved before the next statement overwrites it.
        marked.push_back((*payAccountArray_)[i]->isDefault);
        (*payAccountArray_)[i]->isDefault = static_cast<int>(i) == chosen;
    }
    // Copies the list of pointers, not the accounts. A refused write therefore restores the very
    // accounts the owner shows, and shown and marked stay aligned by index even if the owner's
    // list changes meanwhile.
    const HVUISelectableAccount::List shown = payAccountArray_ ? *payAccountArray_ : HVUISelectableAccount::List();
    // Refused, the owner's list gets its marks back and the owner shows them again.
    HVUISelectableAccount::store(shown, [shown, marked = std::move(marked), delegate = delegate_] {
        // The marks go back before the delegate is told, so that it reads the old default.
        for (size_t i = 0; i < shown.size(); ++i) shown[i]->isDefault = marked[i];
        ModalAlert::say(kStoreFailedText);
        if (const auto owner = delegate.lock()) owner->refreshPayAccount();
    });
    // Does not wait for the outcome of the store; the callback above corrects the display if the
    // write is refused.
    if (const auto delegate = delegate_.lock()) delegate->refreshPayAccount();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta

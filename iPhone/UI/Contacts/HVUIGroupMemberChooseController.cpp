/*
 * Shows the members of the group handed in and toggles them one at a time. Taps on a row and on
 * its head picture meet in changeMemberSelect, which updates the shared group object, then the
 * visible cell, then the delegate. Because each tap is reported at once, leaving the screen has
 * nothing to save. The group should be set before the view loads, since setting it does not reload
 * the table.
 */
#include "iPhone/UI/Contacts/HVUIGroupMemberChooseController.h"

#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/MemberChoiceCell.h"
#include "iPhone/UI/Shared/SmallBarButton.h"

namespace quenta {

// The callbacks look up members() when they run, so they can be wired here before a group or a
// table exists.
HVUIGroupMemberChooseController::HVUIGroupMemberChooseController() {
    dataSource_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(members().size()); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path.row); };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        // Clears the row highlight, because the choice is shown by the cell's own mark.
        table.deselectRowAtIndexPath(path, true);
        changeMemberSelect(path.row);
    };
    // The tag is the row number that MemberChoiceCell::showMember wrote into the head picture.
    imageDelegate_->imageClick = [this](HVUIImageControl& control) { changeMemberSelect(control.tag()); };
}

void HVUIGroupMemberChooseController::viewDidLoad() {
    navigationItem().setRightBarButtonItem(smallBarButton(kDoneTitle, [this] { popBack(); }));

    memberTableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::plain);
    memberTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    memberTableView_->setRowHeight(kRowHeight);
    memberTableView_->setDataSource(dataSource_);
    memberTableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(memberTableView_);
}

// Without a group, or before its members are read, this yields an empty list and the table has no
// rows. That list is static because a reference to it is returned.
const std::vector<std::shared_ptr<HVModelUniversalContacter>>& HVUIGroupMemberChooseController::members() const {
    static const std::vector<std::shared_ptr<HVModelUniversalContacter>> none;
    return groupChoose_ && groupChoose_->arrMember() ? *groupChoose_->arrMember() : none;
}

std::shared_ptr<UITableViewCell> HVUIGroupMemberChooseController::cellForRow(int row) {
    const auto& record = members().at(static_cast<size_t>(row));
    auto cell = std::static_pointer_cast<MemberChoiceCell>(memberTableView_->dequeueReusableCellWithIdentifier(MemberChoiceCell::kReuseIdentifier));
    // The cell takes the delegate as a weak_ptr, so this controller must keep imageDelegate_
    // alive.
    if (!cell) cell = std::make_shared<MemberChoiceCell>(imageDelegate_);
    cell->showMember(*record, row, groupChoose_->isSelected(record));
    return cell;
}

// Each call flips the present state. An unchosen member at row 3 is selected and reported with add
// true, and a second tap deselects it and reports false.
void HVUIGroupMemberChooseController::changeMemberSelect(int row) {
    if (row < 0 || static_cast<size_t>(row) >= members().size()) return;
    const auto record = members()[static_cast<size_t>(row)];
    const bool add = !groupChoose_->isSelected(record);
    if (add) {
        groupChoose_->select(record);
    } else {
        groupChoose_->deselect(record);
    }
    if (memberTableView_) {
        // A row scrolled off the screen has no cell to update. It gets the right mark from
        // cellForRow when it is shown again.
        if (const auto cell = std::dynamic_pointer_cast<MemberChoiceCell>(memberTableView_->cellForRowAtIndexPath({0, row})))
            cell->showChosen(add);
    }
    // Told last, so the delegate's reload already finds the group's new marks.
    if (const auto delegate = delegate_.lock()) delegate->onGroupMemberChooseChanged(record, add);
}

void HVUIGroupMemberChooseController::popBack() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta

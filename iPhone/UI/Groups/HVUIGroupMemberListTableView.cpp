/*
 * Shows the open group's members as a plain table and sends swipe removals to the service. Rows
 * are drawn from members_, a list read from HVMessageGroupBuzManager at construction and again on
 * each refresh. The owner is held weakly and decides whether check buttons appear, receives their
 * taps and supplies the group for a removal.
 */
#include "iPhone/UI/Groups/HVUIGroupMemberListTableView.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListDelegate.h"

namespace quenta {

HVUIGroupMemberListTableView::HVUIGroupMemberListTableView(Rect frame, std::weak_ptr<HVUIGroupMemberListDelegate> owner)
    : UITableView(frame, Style::plain), owner_(std::move(owner)) {
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(members_.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path.row); };
    source_->canEditRowAtIndexPath = [this](UITableView&, NSIndexPath) { return editing_; };
    // The editing style is ignored: any committed edit is taken as a removal of that row.
    source_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle, NSIndexPath path) {
        removeMember(path.row);
    };
    look_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return kRowHeight; };
    setDataSource(source_);
    setTableDelegate(look_);
    members_ = HVMessageGroupBuzManager().getCurrentMembers();
}

void HVUIGroupMemberListTableView::setMembersEdit(bool editing) {
    editing_ = editing;
    // Switching on only permits row editing through canEditRowAtIndexPath; switching off must also
    // close a row that is already open.
    if (!editing) setEditing(false, false);
}

void HVUIGroupMemberListTableView::refreshData() {
    members_ = HVMessageGroupBuzManager().getCurrentMembers();
    reloadData();
}

void HVUIGroupMemberListTableView::refreshMember(const Notification&) { refreshData(); }

std::shared_ptr<UITableViewCell> HVUIGroupMemberListTableView::cellFor(int row) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    const auto& member = members_.at(static_cast<size_t>(row));
    const auto name = member->name().value_or("");
    auto label = std::make_shared<UILabel>(Rect{50, 15, 250, 20});
    // A missing name and an empty one are treated alike, and both fall back to the login name.
    label->setText(name.empty() ? member->loginName().value_or("") : name);
    cell->contentView()->addSubview(label);
    const auto owner = owner_.lock();
    if (owner && owner->isMultipleSelectMode()) {
        auto check = std::make_shared<UIButton>(Rect{10, 10, 30, 30});
        // The tag carries the row number, which tells the owner which row was tapped. It matches
        // members_ as it was when the cell was built.
        check->setTag(row);
        // The set compares shared pointers, so a row is ticked when the set holds this very
        // object, not an equal copy.
        check->setSelected(selected_.contains(member));
        check->addTarget(
            this,
            [weak = owner_](UIControl& sender) {
                if (auto listOwner = weak.lock()) listOwner->selectGroupMember(static_cast<UIButton&>(sender));
            },
            UIControl::touchUpInside);
        cell->contentView()->addSubview(check);
    }
    return cell;
}

void HVUIGroupMemberListTableView::removeMember(int row) {
    const auto owner = owner_.lock();
    // The row is checked against the current list before it is used as an index, and without an
    // owner there is no group to ask for.
    if (!owner || row < 0 || row >= static_cast<int>(members_.size())) return;
    const auto group = owner->msgGroup();
    if (!group || !group->msgGroupID) return;
    // Waiting starts before the request goes out and is not ended here. The row also stays in
    // members_ until a refresh reads the list again.
    owner->startWaiting();
    QunManager().removeMemberByConverGroupWithID(*group->msgGroupID,
                                                 {members_[static_cast<size_t>(row)]->loginName().value_or("")});
}

}  // namespace quenta

/*
 * Lists the groups in a table and keeps the chosen member records in one set for the whole source.
 * Choices arrive on two paths: a row's check button changes a whole group in selectGroup, and the
 * member chooser pushed by openGroup reports single members through onGroupMemberChooseChanged.
 * Both paths end by reloading the rows and telling the owner to recount. Each HVModelGroupSelect
 * carries its own marks beside the set, and the two must change together.
 */
#include "iPhone/UI/Contacts/HVUIGroupChooseView.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/GroupChoiceCell.h"
#include "iPhone/UI/Contacts/HVUIGroupMemberChooseController.h"

namespace quenta {

HVUIGroupChooseView::HVUIGroupChooseView(Rect frame) : UITableView(frame, Style::plain) {}

std::shared_ptr<HVUIGroupChooseView> HVUIGroupChooseView::initWithFrame(Rect frame,
                                                                        const std::shared_ptr<UIViewController>& owner) {
    // The constructor is private, so make_shared cannot reach it. The object must be held by a
    // shared_ptr because contacterView and openGroup call shared_from_this.
    auto view = std::shared_ptr<HVUIGroupChooseView>(new HVUIGroupChooseView(frame));
    view->ownController_ = owner;
    view->setRowHeight(kRowHeight);
    // The callbacks sit in objects the view itself owns. Capturing the shared_ptr instead would
    // form a cycle and keep the view alive for good.
    HVUIGroupChooseView* self = view.get();
    view->dataSource_->numberOfRowsInSection = [self](UITableView&, int) {
        return static_cast<int>(self->arrHVGroup_.size());
    };
    view->dataSource_->cellForRowAtIndexPath = [self](UITableView&, NSIndexPath path) { return self->cellForRow(path.row); };
    view->tableDelegate_->didSelectRowAtIndexPath = [self](UITableView&, NSIndexPath path) { self->openGroup(path.row); };
    view->setDataSource(view->dataSource_);
    view->setTableDelegate(view->tableDelegate_);
    // Comes after the data source is set, so that the reload at its end can already ask for rows.
    view->initQunData();
    return view;
}

// When no group list comes back, the table simply stays empty. Null entries are passed over, so
// cellForRow may dereference each stored group.
void HVUIGroupChooseView::initQunData() {
    arrHVGroup_.clear();
    const auto groups = HVMessageGroupBuzManager().findAllMsgGroups();
    if (!groups) return;
    for (const auto& group : *groups) {
        if (!group) continue;
        // Numbers hidden from members: the group is offered to its managers only.
        if (group->privacyFlag.value_or(0) != 0 && !group->selfIsManager) continue;
        arrHVGroup_.push_back(std::make_shared<HVModelGroupSelect>(group->converGroupName(), group->msgGroupID));
    }
    reloadData();
}

// The set is ordered by pointer value, so the result follows neither the table nor the order of
// choosing.
std::vector<std::shared_ptr<HVModelUniversalContacter>> HVUIGroupChooseView::getSelectContacters() {
    return {selectedContactSet_.begin(), selectedContactSet_.end()};
}

std::shared_ptr<UITableViewCell> HVUIGroupChooseView::cellForRow(int row) {
    auto cell = std::static_pointer_cast<GroupChoiceCell>(dequeueReusableCellWithIdentifier(GroupChoiceCell::kReuseIdentifier));
    // The callback is bound to the view and not to a row; the row comes in as its argument. This
    // lets a pooled cell serve another group once showGroup has given it the new row.
    if (!cell) cell = std::make_shared<GroupChoiceCell>([this](int checked) { selectGroup(checked); });
    cell->showGroup(*arrHVGroup_.at(static_cast<size_t>(row)), row);
    return cell;
}

std::shared_ptr<UIButton> HVUIGroupChooseView::checkButtonAtRow(int row) const {
    const auto cell = std::dynamic_pointer_cast<GroupChoiceCell>(cellForRowAtIndexPath({0, row}));
    return cell ? cell->checkButton() : nullptr;
}

// A partly chosen group is filled up first. With 2 of 5 members chosen, the first call inserts all
// 5, of which the set ignores the 2 it holds, and the next call erases all 5.
void HVUIGroupChooseView::selectGroup(int row) {
    if (row < 0 || static_cast<size_t>(row) >= arrHVGroup_.size()) return;
    const auto& group = arrHVGroup_[static_cast<size_t>(row)];
    // Must come first, as the member list is dereferenced below.
    group->checkOrInit();
    if (!group->checkSelection()) {
        for (const auto& member : *group->arrMember()) selectedContactSet_.insert(member);
        group->selectAll();
    } else {
        // The selected members are read before deselectAll, while the group still has its marks.
        for (const auto& member : group->selectedMembers()) selectedContactSet_.erase(member);
        group->deselectAll();
    }
    reloadData();
    tellOwner();
}

// Does nothing for a row out of range, an owner that is gone, or an owner outside a navigation
// controller.
void HVUIGroupChooseView::openGroup(int row) {
    if (row < 0 || static_cast<size_t>(row) >= arrHVGroup_.size()) return;
    const auto owner = ownController_.lock();
    const auto navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    const auto& group = arrHVGroup_[static_cast<size_t>(row)];
    group->checkOrInit();
    auto members = std::make_shared<HVUIGroupMemberChooseController>();
    // The group object is shared, not copied, so marks made in the member chooser show in this
    // table at its next reload.
    members->setGroupChoose(group);
    members->setDelegate(std::dynamic_pointer_cast<HVUIGroupChooseView>(shared_from_this()));
    members->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(members, true);
}

// The member chooser has already changed the group's own marks, so only the set is left to follow.
void HVUIGroupChooseView::onGroupMemberChooseChanged(const std::shared_ptr<HVModelUniversalContacter>& member, bool add) {
    if (add) {
        selectedContactSet_.insert(member);
    } else {
        selectedContactSet_.erase(member);
    }
    reloadData();
    tellOwner();
}

// The owner is held weakly to avoid a cycle. One that is gone, or is no ChooseViewController, is
// passed over silently.
void HVUIGroupChooseView::tellOwner() const {
    if (const auto owner = std::dynamic_pointer_cast<ChooseViewController>(ownController_.lock()))
        owner->updateSelectedCount();
}

}  // namespace quenta

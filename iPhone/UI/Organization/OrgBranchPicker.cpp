/*
 * Builds a panel with a title bar and a wheel of branches, parked below its view and moved in and
 * out purely by a transform. The list of ids is the single source for the wheel: the row count,
 * the row views and the selected id are all read from it by index. Names and levels are looked up
 * from the organisation manager when a row is built. Confirming passes the chosen id on and leaves
 * the panel up, so the receiver must hide it.
 */
#include "iPhone/UI/Organization/OrgBranchPicker.h"

#include <algorithm>

#include "Core/Business/HVOrganizaionManager.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

// The frame starts exactly at the bottom edge. Under a 416-point view it covers y 416 to 676, and
// the shift by -260 in show brings it to 156 to 416.
OrgBranchPicker::OrgBranchPicker(Rect viewBounds, double titleFontSize)
    : UIView(Rect{0, viewBounds.size.height, viewBounds.size.width, kHeight}) {
    // The flexible top margin keeps the panel attached to the bottom edge when the parent changes
    // height.
    setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    const double width = viewBounds.size.width;
    bar_ = std::make_shared<UINavigationBar>(Rect{0, 0, width, UINavigationBar::kHeight});
    auto item = std::make_shared<UINavigationItem>();
    titleLabel_ = OrgScreenParts::clearLabel({120, 20, 120, titleFontSize}, UIFont::systemFontOfSize(titleFontSize),
                                             UIColor::white(1));
    titleLabel_->setTextAlignment(UITextAlignment::center);
    item->setTitleView(titleLabel_);
    item->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("取消", UIBarButtonItem::Style::bordered, [this] { cancel(); }));
    item->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [this] { confirm(); }));
    bar_->setItems({item});
    addSubview(bar_);
    picker_ = std::make_shared<UIPickerView>(Rect{0, UINavigationBar::kHeight, width, kHeight - UINavigationBar::kHeight});
    picker_->setShowsSelectionIndicator(true);
    pickerSource_->numberOfRowsInComponent = [this](UIPickerView&, int) { return static_cast<int>(ids_.size()); };
    pickerDelegate_->viewForRow = [this](UIPickerView&, int row, int, std::shared_ptr<UIView>) { return rowView(row); };
    picker_->setDataSource(pickerSource_);
    picker_->setPickerDelegate(pickerDelegate_);
    addSubview(picker_);
}

void OrgBranchPicker::setTitle(const std::string& title) { titleLabel_->setText(title); }

void OrgBranchPicker::setBranchIds(std::vector<int64_t> ids) {
    // The ids must be replaced before the reload, because the wheel's callbacks read this list.
    ids_ = std::move(ids);
    picker_->reloadAllComponents();
}

// Expects a row inside the list, as the index is not checked. An id the manager does not know
// gives a blank row without indent.
std::shared_ptr<UIView> OrgBranchPicker::rowView(int row) const {
    const auto branch = HVOrganizaionManager::getInstance()->getOrganizationStructByID(ids_[static_cast<size_t>(row)]);
    const double indent = static_cast<double>(branch ? branch->level.value_or(0) : 0) * 20;
    auto view = std::make_shared<UIView>(Rect{0, 0, 294, UIPickerView::kRowHeight});
    // The indent is taken from the width, so the right edge stays at 294: level 2 indents by 40,
    // placing the label at x 50 with a width of 244.
    auto label = OrgScreenParts::clearLabel({indent + 10, 0, 284 - indent, UIPickerView::kRowHeight},
                                            UIFont::boldSystemFontOfSize(22), UIColor::white(0));
    label->setText(branch ? branch->name.value_or("") : "");
    view->addSubview(label);
    return view;
}

void OrgBranchPicker::show(const std::optional<int64_t>& id) {
    picker_->reloadAllComponents();
    // A missing id and an unlisted one both end up at end(), which selects row 0 below.
    const auto found = id ? std::find(ids_.begin(), ids_.end(), *id) : ids_.end();
    picker_->selectRow(found == ids_.end() ? 0 : static_cast<int>(found - ids_.begin()), 0, true);
    shown_ = true;
    UIView::animateWithDuration(kSlideSeconds, 0, 0, [this] { setTransform(AffineTransform::translation(0, -kHeight)); });
}

void OrgBranchPicker::hide(std::function<void()> finished) {
    // Cleared when the slide starts, so isShown() is already false while the panel is still moving
    // out.
    shown_ = false;
    UIView::animateWithDuration(kSlideSeconds, 0, 0, [this] { setTransform(AffineTransform::identity()); },
                                [finished = std::move(finished)](bool) {
                                    if (finished) finished();
                                });
}

std::optional<int64_t> OrgBranchPicker::selectedId() const {
    const int row = picker_->selectedRowInComponent(0);
    // Covers an empty list and a wheel without a selection, where there is no id to return.
    if (row < 0 || row >= static_cast<int>(ids_.size())) return std::nullopt;
    return ids_[static_cast<size_t>(row)];
}

void OrgBranchPicker::confirm() {
    const auto id = selectedId();
    // With nothing to hand over, the panel closes itself, since onConfirm is not called and its
    // receiver could not do so.
    if (!id) {
        hide();
        return;
    }
    if (onConfirm) onConfirm(*id);
}

}  // namespace quenta

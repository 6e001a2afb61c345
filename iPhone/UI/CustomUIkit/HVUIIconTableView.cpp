/*
 * Turns a flat list of infos into table rows. The base table asks rows_ for counts and cells, and
 * its callbacks lead back to the virtual methods here, so a subclass's overrides take effect. Each
 * cell gets its slice of the list through numberOfIcon and iconInfoAtIndex. Replacing the list or
 * the number of icons in a row does not reload the table; a change of mode does.
 */
#include "iPhone/UI/CustomUIkit/HVUIIconTableView.h"

#include "iPhone/UI/CustomUIkit/HVUIIconTableViewCell.h"

namespace quenta {

HVUIIconTableView::HVUIIconTableView(Rect frame, std::vector<std::shared_ptr<IconInfo>> iconInfoArray)
    : UITableView(frame, Style::plain), iconInfoArray_(std::move(iconInfoArray)) {
    setRowHeight(kDefaultRowHeight);
    allowsSelection = false;
    setSeparatorStyle(SeparatorStyle::none);
    // The row callbacks belong to the table, so they may call it directly.
    rows_->numberOfRowsInSection = [this](UITableView&, int section) { return numberOfRowsInSection(section); };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return cellForRowAtIndexPath(indexPath); };
    setDataSource(rows_);
}

size_t HVUIIconTableView::numberOfIcon() const { return iconInfoArray_.size(); }

std::shared_ptr<IconInfo> HVUIIconTableView::iconInfoAtIndex(size_t index) const {
    return index < iconInfoArray_.size() ? iconInfoArray_[index] : nullptr;
}

int HVUIIconTableView::numberOfRowsInSection(int) const {
    const size_t icons = numberOfIcon();
    // Rounds up: 9 icons at 4 to a row give (9 - 1) / 4 + 1 = 3 rows. Zero is handled apart
    // because 0 - 1 would wrap round in size_t.
    return icons == 0 ? 0 : static_cast<int>((icons - 1) / maxIconNumInRow_ + 1);
}

std::shared_ptr<UITableViewCell> HVUIIconTableView::cellForRowAtIndexPath(NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<HVUIIconTableViewCell>(
        dequeueReusableCellWithIdentifier(HVUIIconTableViewCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<HVUIIconTableViewCell>();
    std::vector<std::shared_ptr<IconInfo>> infos;
    // Row 2 at 4 to a row starts at index 8; with 9 icons the loop then stops after that one.
    const size_t first = static_cast<size_t>(indexPath.row) * maxIconNumInRow_;
    for (size_t index = first; index < first + maxIconNumInRow_ && index < numberOfIcon(); ++index) {
        if (auto info = iconInfoAtIndex(index)) infos.push_back(std::move(info));
    }
    cell->reset();
    cell->setIconInfoArray(std::move(infos));
    cell->refreshCellWithMaxIconNumInRow(maxIconNumInRow_, Size{bounds().size.width, rowHeight()},
                                         std::dynamic_pointer_cast<HVUIIconTableView>(shared_from_this()));
    return cell;
}

void HVUIIconTableView::iconClick(HVUIIconControl&) {}

void HVUIIconTableView::setModeFlag(int modeFlag) {
    if (modeFlag == modeFlag_) return;
    modeFlag_ = modeFlag;
    setRowHeight((modeFlag & 1) != 0 ? normalRowHeight : selectableRowHeight);
    reloadData();
}

}  // namespace quenta

/*
 * Fills one table row with icon controls of equal width. The table calls reset, setIconInfoArray
 * and refreshCellWithMaxIconNumInRow in that order, because reset drops the infos that the refresh
 * shows.
 */
#include "iPhone/UI/CustomUIkit/HVUIIconTableViewCell.h"

namespace quenta {

HVUIIconTableViewCell::HVUIIconTableViewCell() : UITableViewCell(Style::defaultStyle, kReuseIdentifier) {}

void HVUIIconTableViewCell::reset() {
    // A copy of the list, since removing a view changes the original during the loop.
    const auto views = contentView()->subviews();
    for (const auto& view : views) view->removeFromSuperview();
    iconInfoArray_.clear();
}

void HVUIIconTableViewCell::refreshCellWithMaxIconNumInRow(unsigned maxIconNumInRow, Size cellSize,
                                                           const std::shared_ptr<HVUIIconControlDelegate>& delegate) {
    const unsigned perRow = maxIconNumInRow == 0 ? 4 : maxIconNumInRow;
    const double width = cellSize.width / perRow;
    for (unsigned i = 0; i < perRow; ++i) {
        // A 320-point cell with 4 icons gives widths of 80, the third at x 160, with 10 points
        // free above and below.
        const Rect frame{i * width, 10, width, cellSize.height - 20};
        if (i < iconControlArray_.size()) {
            iconControlArray_[i]->setFrame(frame);
        } else {
            auto control = HVUIIconControl::create(frame, kIconImageType);
            control->setDelegate(delegate);
            iconControlArray_.push_back(std::move(control));
        }
        contentView()->addSubview(iconControlArray_[i]);
    }
    for (size_t i = 0; i < iconControlArray_.size(); ++i) {
        const bool hasInfo = i < iconInfoArray_.size();
        if (hasInfo) iconControlArray_[i]->setIconInfo(iconInfoArray_[i]);
        iconControlArray_[i]->setHidden(!hasInfo);
    }
}

}  // namespace quenta

/*
 * Holds one view per row and places them all relative to the selected row, so turning the wheel
 * means changing selected_ and laying out again. Reloading replaces the views and keeps the
 * selection where it still fits. Only a tap reaches didSelectRow; selectRow called by the owner
 * does not.
 */
#include "Platform/UIKit/UIPickerView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

UIPickerView::UIPickerView(Rect frame) : UIView(frame) {
    setClipsToBounds(true);
    setBackgroundColor(UIColor::white(1));
}

void UIPickerView::setDataSource(DataSource source) {
    source_ = std::move(source);
    reloadAllComponents();
}

void UIPickerView::reloadAllComponents() {
    for (const auto& view : views_) view->removeFromSuperview();
    views_.clear();
    // A missing callback or a negative count reads as no rows.
    rows_ = source_.numberOfRows ? std::max(0, source_.numberOfRows()) : 0;
    for (int row = 0; row < rows_; ++row) {
        auto view = source_.viewForRow ? source_.viewForRow(row) : nullptr;
        // An empty view stands in for a missing one, so views_ can be indexed by row.
        if (!view) view = std::make_shared<UIView>();
        view->setUserInteractionEnabled(false);  // a tap turns the wheel
        addSubview(view);
        views_.push_back(std::move(view));
    }
    selected_ = std::clamp(selected_, 0, std::max(0, rows_ - 1));
    setNeedsLayout();
    layoutIfNeeded();
}

void UIPickerView::selectRow(int row, bool /*animated*/) {
    selected_ = std::clamp(row, 0, std::max(0, rows_ - 1));
    setNeedsLayout();
    layoutIfNeeded();
    setNeedsDisplay();
}

std::shared_ptr<UIView> UIPickerView::viewForRow(int row) const {
    return row >= 0 && row < rows_ ? views_[static_cast<size_t>(row)] : nullptr;
}

void UIPickerView::layoutSubviews() {
    const Rect area = bounds();
    const double middle = area.size.height / 2 - kRowHeight / 2;
    for (int row = 0; row < rows_; ++row) {
        const auto& view = views_[static_cast<size_t>(row)];
        // A view with a width of its own keeps it and is centred; one without takes the wheel's
        // width.
        const double width = view->frame().size.width > 0 ? view->frame().size.width : area.size.width;
        // In a wheel 220 high the band starts at 88, so with row 2 selected, row 3 lies at 132 and
        // row 1 at 44.
        view->setFrame({(area.size.width - width) / 2, middle + (row - selected_) * kRowHeight, width, kRowHeight});
    }
}

void UIPickerView::touchesEnded(const UITouch& touch) {
    if (rows_ == 0) return;
    const double offset = touch.locationInView(this).y - bounds().size.height / 2;
    // Rounds to whole rows from the middle: a tap 70 points below it is 1.59 rows away and selects
    // two rows on, while one within 22 points stays on the selected row.
    const int row = selected_ + static_cast<int>(std::lround(offset / kRowHeight));
    if (row < 0 || row >= rows_ || row == selected_) return;
    selectRow(row, true);
    if (source_.didSelectRow) source_.didSelectRow(row);
}

void UIPickerView::drawContent(Canvas& canvas) const {
    if (!showsSelectionIndicator || rows_ == 0) return;
    const Rect area = bounds();
    canvas.fillRoundedRect({0, area.size.height / 2 - kRowHeight / 2, area.size.width, kRowHeight}, 0,
                           UIColor::rgba(0.6, 0.7, 0.9, 0.35));
}

}  // namespace quenta

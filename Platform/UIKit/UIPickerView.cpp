#include "Platform/UIKit/UIPickerView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

UIPickerView::UIPickerView(Rect frame) : UIView(frame) {
    setBackgroundColor(UIColor::white(1));
    setClipsToBounds(true);
}

void UIPickerView::setShowsSelectionIndicator(bool shows) {
    showsSelectionIndicator_ = shows;
    setNeedsDisplay();
}

int UIPickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return static_cast<int>(wheels_[static_cast<size_t>(component)].rows.size());
}

void UIPickerView::reloadAllComponents() {
    const auto source = dataSource_.lock();
    const auto delegate = delegate_.lock();
    const int components = !source ? 0 : source->numberOfComponentsInPickerView ? source->numberOfComponentsInPickerView(*this) : 1;
    for (auto& wheel : wheels_) {
        for (auto& row : wheel.rows) {
            if (row) row->removeFromSuperview();
        }
    }
    wheels_.resize(static_cast<size_t>(std::max(components, 0)));
    for (int component = 0; component < numberOfComponents(); ++component) {
        auto& wheel = wheels_[static_cast<size_t>(component)];
        const int count = source->numberOfRowsInComponent ? std::max(source->numberOfRowsInComponent(*this, component), 0) : 0;
        std::vector<std::shared_ptr<UIView>> rows;
        for (int row = 0; row < count; ++row) {
            auto reusing = static_cast<size_t>(row) < wheel.rows.size() ? wheel.rows[static_cast<size_t>(row)] : nullptr;
            rows.push_back(delegate && delegate->viewForRow ? delegate->viewForRow(*this, row, component, reusing) : nullptr);
        }
        wheel.rows = std::move(rows);
        wheel.selected = std::clamp(wheel.selected, 0, std::max(count - 1, 0));
        for (auto& row : wheel.rows) {
            if (row) addSubview(row);
        }
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void UIPickerView::selectRow(int row, int component, bool /*animated*/) {
    if (component < 0 || component >= numberOfComponents()) return;
    auto& wheel = wheels_[static_cast<size_t>(component)];
    wheel.selected = std::clamp(row, 0, std::max(static_cast<int>(wheel.rows.size()) - 1, 0));
    setNeedsLayout();
    layoutIfNeeded();
}

int UIPickerView::selectedRowInComponent(int component) const {
    if (numberOfRowsInComponent(component) == 0) return -1;
    return wheels_[static_cast<size_t>(component)].selected;
}

std::shared_ptr<UIView> UIPickerView::viewForRow(int row, int component) const {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return nullptr;
    return wheels_[static_cast<size_t>(component)].rows[static_cast<size_t>(row)];
}

void UIPickerView::turnTo(int row, int component) {
    if (numberOfRowsInComponent(component) == 0) return;
    selectRow(row, component, true);
    if (const auto delegate = delegate_.lock(); delegate && delegate->didSelectRow) {
        delegate->didSelectRow(*this, selectedRowInComponent(component), component);
    }
}

double UIPickerView::wheelWidth() const {
    return numberOfComponents() == 0 ? 0 : bounds().size.width / numberOfComponents();
}

void UIPickerView::layoutSubviews() {
    const double width = wheelWidth();
    for (int component = 0; component < numberOfComponents(); ++component) {
        const auto& wheel = wheels_[static_cast<size_t>(component)];
        for (size_t row = 0; row < wheel.rows.size(); ++row) {
            const auto& view = wheel.rows[row];
            if (!view) continue;
            const Size size = view->frame().size;
            const double top = bandTop() + (static_cast<double>(row) - wheel.selected) * kRowHeight;
            view->setFrame({component * width + (width - size.width) / 2, top + (kRowHeight - size.height) / 2, size.width, size.height});
            view->setHidden(top + kRowHeight <= 0 || top >= bounds().size.height);
        }
    }
}

void UIPickerView::touchesEnded(const UITouch& touch) {
    const Point point = touch.locationInView(this);
    const double width = wheelWidth();
    if (width <= 0) return;
    const int component = std::clamp(static_cast<int>(point.x / width), 0, numberOfComponents() - 1);
    const int rowsAway = static_cast<int>(std::floor((point.y - bandTop()) / kRowHeight));
    if (rowsAway != 0) turnTo(selectedRowInComponent(component) + rowsAway, component);
}

void UIPickerView::drawContent(Canvas& canvas) const {
    if (!showsSelectionIndicator_) return;
    const Rect band{0, bandTop(), bounds().size.width, kRowHeight};
    canvas.fillRoundedRect(band, 0, UIColor::rgba(0.85, 0.88, 0.95));
    canvas.strokeRoundedRect(band, 0, 1, UIColor::white(0.6));
}

}  // namespace quenta

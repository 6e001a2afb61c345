#pragma once

#include <functional>
#include <memory>

#include "Platform/UIKit/UIView.h"

namespace quenta {

// A wheel of one component: the owner gives the number of rows and a view per row, and the row that
// stands in the middle band is the selected one. Rows are laid out around the selected row; a tap
// on a row above or below the band turns the wheel to it and tells the owner. Main thread only.
class UIPickerView : public UIView {
public:
    static constexpr double kRowHeight = 44;

    struct DataSource {
        std::function<int()> numberOfRows;
        std::function<std::shared_ptr<UIView>(int row)> viewForRow;
        std::function<void(int row)> didSelectRow;  // optional: only turns by the user
    };

    explicit UIPickerView(Rect frame);

    void setDataSource(DataSource source);
    // Asks for the rows again; the selection stays within them.
    void reloadAllComponents();
    int numberOfRows() const { return rows_; }
    // The selected row; -1 when there are none.
    int selectedRow() const { return rows_ == 0 ? -1 : selected_; }
    // Rows outside the wheel are clamped into it.
    void selectRow(int row, bool animated);
    // The view shown for a row (none for a row outside the wheel).
    std::shared_ptr<UIView> viewForRow(int row) const;

    bool showsSelectionIndicator = false;

    void layoutSubviews() override;
    void touchesEnded(const UITouch& touch) override;

protected:
    // The band of the selected row when the indicator is shown.
    void drawContent(Canvas& canvas) const override;

private:
    DataSource source_;
    std::vector<std::shared_ptr<UIView>> views_;
    int rows_ = 0;
    int selected_ = 0;
};

}  // namespace quenta

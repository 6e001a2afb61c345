#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

namespace quenta {

class UIPickerView;

// What a picker asks its owner: how many wheels and rows. numberOfRowsInComponent is needed.
struct UIPickerViewDataSource {
    std::function<int(UIPickerView&)> numberOfComponentsInPickerView;  // 1 when not set
    std::function<int(UIPickerView&, int component)> numberOfRowsInComponent;
};

// What a picker shows and tells; both optional. A row without a view shows nothing.
struct UIPickerViewDelegate {
    std::function<std::shared_ptr<UIView>(UIPickerView&, int row, int component, std::shared_ptr<UIView> reusing)> viewForRow;
    std::function<void(UIPickerView&, int row, int component)> didSelectRow;
};

// Wheels of rows side by side, each with one selected row in the middle band and its neighbours
// above and below. A person turns a wheel by tapping a row above or below the band (or the driver's
// turnTo); selecting in code tells the delegate nothing. Data source and delegate are not retained.
// Main thread only.
class UIPickerView : public UIView {
public:
    static constexpr double kRowHeight = 44;

    explicit UIPickerView(Rect frame = {});

    void setDataSource(std::weak_ptr<UIPickerViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setPickerDelegate(std::weak_ptr<UIPickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows);

    int numberOfComponents() const { return static_cast<int>(wheels_.size()); }
    int numberOfRowsInComponent(int component) const;
    // Asks the data source and the delegate again; selections are kept inside the new counts.
    void reloadAllComponents();
    // Kept inside the rows; an unknown wheel is ignored.
    void selectRow(int row, int component, bool animated);
    // -1 for a wheel without rows or an unknown one.
    int selectedRowInComponent(int component) const;
    // The view shown for a row; null when it has none.
    std::shared_ptr<UIView> viewForRow(int row, int component) const;
    // A person turned the wheel to the row: it is selected and the delegate hears it.
    void turnTo(int row, int component);

    void layoutSubviews() override;
    void touchesEnded(const UITouch& touch) override;

protected:
    // The band around the selected rows.
    void drawContent(Canvas& canvas) const override;

private:
    struct Wheel {
        std::vector<std::shared_ptr<UIView>> rows;
        int selected = 0;
    };
    double wheelWidth() const;
    double bandTop() const { return (bounds().size.height - kRowHeight) / 2; }

    std::weak_ptr<UIPickerViewDataSource> dataSource_;
    std::weak_ptr<UIPickerViewDelegate> delegate_;
    std::vector<Wheel> wheels_;
    bool showsSelectionIndicator_ = false;
};

}  // namespace quenta

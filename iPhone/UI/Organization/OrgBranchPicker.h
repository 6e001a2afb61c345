#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIPickerView.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// The sliding branch picker of the administration screens: a 260-point panel kept below the bottom
// edge of its view, a bar ("取消", the title, "确定") over a wheel of branches, each name indented by
// 20 points per tree level. show() slides it up in 0.25 s with a branch selected; "确定" hands the
// selected branch to onConfirm, and the owner slides it back; "取消" only slides it back.
class OrgBranchPicker : public UIView {
public:
    static constexpr double kHeight = 260;
    static constexpr double kSlideSeconds = 0.25;

    // `viewBounds`: the bounds of the view the panel lies under; the title's font size.
    OrgBranchPicker(Rect viewBounds, double titleFontSize);

    void setTitle(const std::string& title);
    const std::string& title() const { return titleLabel_->text(); }
    // The branches offered, in order; the wheel is reloaded.
    void setBranchIds(std::vector<int64_t> ids);
    const std::vector<int64_t>& branchIds() const { return ids_; }

    // The row of `id` is selected (the first row when it is not listed), then the panel slides up.
    void show(const std::optional<int64_t>& id);
    // Slides back; `finished` runs when the slide has ended.
    void hide(std::function<void()> finished = {});
    bool isShown() const { return shown_; }
    std::optional<int64_t> selectedId() const;

    void confirm();
    void cancel() { hide(); }

    std::function<void(int64_t id)> onConfirm;

    const std::shared_ptr<UIPickerView>& picker() const { return picker_; }
    const std::shared_ptr<UINavigationBar>& bar() const { return bar_; }

private:
    std::shared_ptr<UIView> rowView(int row) const;

    std::vector<int64_t> ids_;
    std::shared_ptr<UINavigationBar> bar_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIPickerView> picker_;
    std::shared_ptr<UIPickerViewDataSource> pickerSource_ = std::make_shared<UIPickerViewDataSource>();
    std::shared_ptr<UIPickerViewDelegate> pickerDelegate_ = std::make_shared<UIPickerViewDelegate>();
    bool shown_ = false;
};

}  // namespace quenta

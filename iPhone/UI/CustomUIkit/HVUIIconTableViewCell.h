#pragma once

#include <memory>
#include <vector>

#include "Core/Model/IconInfo.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "iPhone/UI/CustomUIkit/HVUIIconControl.h"

namespace quenta {

// One row of an icon table. Its icon controls are made as needed and kept for reuse; a control
// without an info in this row is hidden.
class HVUIIconTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";
    static constexpr int kIconImageType = 13;

    HVUIIconTableViewCell();

    // Takes every view out of the content view and forgets the row's infos.
    void reset();
    const std::vector<std::shared_ptr<IconInfo>>& iconInfoArray() const { return iconInfoArray_; }
    void setIconInfoArray(std::vector<std::shared_ptr<IconInfo>> infos) { iconInfoArray_ = std::move(infos); }
    // Places `maxIconNumInRow` controls (0 means 4) side by side across the cell and gives them the
    // row's infos; `delegate` hears their taps.
    void refreshCellWithMaxIconNumInRow(unsigned maxIconNumInRow, Size cellSize,
                                        const std::shared_ptr<HVUIIconControlDelegate>& delegate);
    const std::vector<std::shared_ptr<HVUIIconControl>>& iconControlArray() const { return iconControlArray_; }

private:
    std::vector<std::shared_ptr<IconInfo>> iconInfoArray_;
    std::vector<std::shared_ptr<HVUIIconControl>> iconControlArray_;
};

}  // namespace quenta

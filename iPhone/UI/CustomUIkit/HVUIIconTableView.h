#pragma once

#include <memory>
#include <vector>

#include "Core/Model/IconInfo.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/HVUIIconControlDelegate.h"

namespace quenta {

// A list of people as a grid of icons, maxIconNumInRow to a row; it is its own data source. Subclasses supply and handle their own data by overriding numberOfIcon,
// iconInfoAtIndex, the two row callbacks and iconClick (which does nothing here).
class HVUIIconTableView : public UITableView, public HVUIIconControlDelegate {
public:
    static constexpr unsigned kDefaultIconsInRow = 4;
    static constexpr double kDefaultRowHeight = 110;

    HVUIIconTableView(Rect frame, std::vector<std::shared_ptr<IconInfo>> iconInfoArray);

    virtual size_t numberOfIcon() const;
    // Null outside the array.
    virtual std::shared_ptr<IconInfo> iconInfoAtIndex(size_t index) const;
    virtual int numberOfRowsInSection(int section) const;
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(NSIndexPath indexPath);
    void iconClick(HVUIIconControl& control) override;

    const std::vector<std::shared_ptr<IconInfo>>& iconInfoArray() const { return iconInfoArray_; }
    void setIconInfoArray(std::vector<std::shared_ptr<IconInfo>> infos) { iconInfoArray_ = std::move(infos); }
    unsigned maxIconNumInRow() const { return maxIconNumInRow_; }
    // 0 stores the default.
    void setMaxIconNumInRow(unsigned icons) { maxIconNumInRow_ = icons == 0 ? kDefaultIconsInRow : icons; }
    int modeFlag() const { return modeFlag_; }
    // A new mode takes the normal row height when its bit 0 is set, else the selectable one, and
    // reloads the table.
    void setModeFlag(int modeFlag);
    double normalRowHeight = kDefaultRowHeight;
    double selectableRowHeight = kDefaultRowHeight;

private:
    std::vector<std::shared_ptr<IconInfo>> iconInfoArray_;
    unsigned maxIconNumInRow_ = kDefaultIconsInRow;
    int modeFlag_ = 0;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
};

}  // namespace quenta

#pragma once

#include <memory>

#include "Platform/UIKit/UIActionSheetDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVUIFavoriteTableView;

// "存档消息": the user's favorites. In browsing mode the bar button offers "导出到文档", which opens
// a second favorites screen in selecting mode; there "确定" opens the export of the ticked
// favorites, or asks for a choice when none is ticked. Voice playback stops when it goes. Main
// thread only.
class HVUIFavoriteController : public UIViewController, public UIActionSheetDelegate {
public:
    static constexpr int kExportSheetTag = 101;

    HVUIFavoriteController();

    bool canSelected() const { return canSelected_; }
    void setCanSelected(bool selecting) { canSelected_ = selecting; }
    const std::shared_ptr<HVUIFavoriteTableView>& dataTableView() const { return dataTableView_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void showSelectFav();
    void exportFav();
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override;

private:
    bool canSelected_ = false;
    std::shared_ptr<HVUIFavoriteTableView> dataTableView_;
};

}  // namespace quenta

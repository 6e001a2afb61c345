#pragma once

#include "Platform/UIKit/UITableView.h"

namespace quenta {

// A table of files whose content is never shorter than the table itself.
class HVUIFileTableView : public UITableView {
public:
    using UITableView::UITableView;

    // Content lower than the table's bounds takes the bounds' size.
    void setContentSize(Size size) override;
};

}  // namespace quenta

#pragma once

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

// A row that only lays itself out again when its table's editing changes: it never takes the
// editing look of the platform's cells.
class UIMultiSelectTableCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    bool isChanged = false;

    void setEditing(bool editing, bool animated) override;
};

}  // namespace quenta

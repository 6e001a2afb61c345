#pragma once

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

// A list row whose text sits at (65, 0), 190 × 44, right of a picture.
class ListsTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    void layoutSubviews() override;
};

}  // namespace quenta

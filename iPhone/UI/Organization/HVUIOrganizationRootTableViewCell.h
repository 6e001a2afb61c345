#pragma once

#include "iPhone/UI/Organization/HVUIOrganizationNodeTableViewCell.h"

namespace quenta {

// An organisation row of the browser's organisation list: a 62-point branch row with the
// organisation's picture.
class HVUIOrganizationRootTableViewCell : public HVUIOrganizationNodeTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "orgRootCell";
    static constexpr double kRowHeight = 62;

    HVUIOrganizationRootTableViewCell()
        : HVUIOrganizationNodeTableViewCell(kReuseIdentifier, {{16, 18, 31, 30}, 12, 60, kRowHeight, {10, 23}}) {}
};

}  // namespace quenta

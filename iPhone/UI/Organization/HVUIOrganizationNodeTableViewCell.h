/*
 * Declares a table row whose sizes and positions come from one Look value, so a subclass can vary
 * the layout by passing other measurements while the refresh logic stays shared.
 */
#pragma once

#include <memory>

#include "Core/Model/HVModelOrganizationStruct.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

// A branch row of the organisation browser: the branch picture and its name on a 55-point row.
// The selection mark shows only in a mode other than 0.
class HVUIOrganizationNodeTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "orgBranchCell";
    // A subclass may hide this constant with its own, and the class name used to reach it then
    // decides which height is read.
    static constexpr double kRowHeight = 55;

    // The picture is centred vertically: 15 points above it, 25 of picture and 15 below make the
    // 55 of the row.
    HVUIOrganizationNodeTableViewCell() : HVUIOrganizationNodeTableViewCell(kReuseIdentifier, {{20, 15, 26, 25}, 10, 59, kRowHeight, {10, 19}}) {}

    void refreshCellWithBranch(const std::shared_ptr<HVModelOrganizationStruct>& branch, int mode);
    const std::shared_ptr<HVModelOrganizationStruct>& branch() const { return branch_; }
    const std::shared_ptr<HVUIImageControl>& picture() const { return picture_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIImageView>& selectionMark() const { return mark_; }

protected:
    struct Look {
        Rect picture;
        int imageType;
        double nameX;
        double height;
        Point mark;
    };
    HVUIOrganizationNodeTableViewCell(const std::string& reuseIdentifier, const Look& look);

private:
    // Null until the first refresh, and again after a refresh with a null branch.
    std::shared_ptr<HVModelOrganizationStruct> branch_;
    std::shared_ptr<HVUIImageControl> picture_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIImageView> mark_;
};

}  // namespace quenta

/*
 * Lays out a table row once, when it is constructed, and later only refreshes its content: the
 * name text and the visibility of the mark.
 */
#include "iPhone/UI/Organization/HVUIOrganizationNodeTableViewCell.h"

#include "Platform/UIKit/UIImage.h"

namespace quenta {

HVUIOrganizationNodeTableViewCell::HVUIOrganizationNodeTableViewCell(const std::string& reuseIdentifier, const Look& look)
    : UITableViewCell(Style::defaultStyle, reuseIdentifier) {
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("qnOrgList_Bg"));
    background->setFrame({0, 0, 320, look.height});
    setBackgroundView(background);
    picture_ = HVUIImageControl::initWithFrameAndImageType(look.picture, look.imageType);
    picture_->setDisableWhenExist(true);
    contentView()->addSubview(picture_);
    nameLabel_ = std::make_shared<UILabel>(Rect{look.nameX, 0, 240, look.height});
    nameLabel_->setFont(UIFont::systemFontOfSize(16));
    // A transparent background lets the row's background image show through behind the name.
    nameLabel_->setBackgroundColor(UIColor{0, 0, 0, 0});
    contentView()->addSubview(nameLabel_);
    mark_ = std::make_shared<UIImageView>(UIImage::imageNamed("multi_selected_total.png"));
    mark_->setFrame({look.mark.x, look.mark.y, 16, 16});
    mark_->setHidden(true);
    // Added last, so the mark is drawn over the picture: with the default look it spans x 10 to 26
    // while the picture starts at 20.
    contentView()->addSubview(mark_);
}

void HVUIOrganizationNodeTableViewCell::refreshCellWithBranch(const std::shared_ptr<HVModelOrganizationStruct>& branch,
                                                              int mode) {
    branch_ = branch;
    // A null branch or a missing name clears the text, so a reused row does not keep the previous
    // name.
    nameLabel_->setText(branch ? branch->name.value_or("") : "");
    mark_->setHidden(mode == 0);
}

}  // namespace quenta

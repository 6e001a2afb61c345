/*
 * Builds a group row once and refills it for each group, with row_ linking the check button's
 * handler to the row on show.
 */
#include "iPhone/UI/Contacts/GroupChoiceCell.h"

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Contacts/HVModelGroupSelect.h"

namespace quenta {

GroupChoiceCell::GroupChoiceCell(std::function<void(int row)> onCheck)
    : UITableViewCell(Style::defaultStyle, kReuseIdentifier), check_(std::make_shared<UIButton>(Rect{3, 3, 36, 36})) {
    setSelectionStyle(SelectionStyle::none);
    setAccessoryType(AccessoryType::disclosureIndicator);
    textLabel()->setFont(UIFont::systemFontOfSize(16));
    textLabel()->setTextColor(Palette::rgb(49, 49, 49));
    imageView()->setImage(UIImage::imageNamed("multi_selected_default"));
    check_->setImage(UIImage::imageNamed("multi_selected_default"), UIControl::normal);
    check_->setImage(UIImage::imageNamed("multi_selected_total"), UIControl::selected);
    check_->addTarget(this, [this, onCheck = std::move(onCheck)](UIControl&) { onCheck(row_); }, UIControl::touchUpInside);
    contentView()->addSubview(check_);
}

void GroupChoiceCell::showGroup(const HVModelGroupSelect& group, int row) {
    // The press handler reads this field, so it has to change together with the name and the check
    // mark.
    row_ = row;
    textLabel()->setText(group.name());
    // Row 3, for example, gets tag 1003.
    check_->setTag(kCheckButtonTag + row);
    // A group whose members are not loaded yet shows as unchecked, since checkSelection needs the
    // member list.
    check_->setSelected(group.checkSelection());
}

}  // namespace quenta

/*
 * Builds a table row of two side-by-side labels once, in the constructor, and places them again
 * from the row's current size at each layout.
 */
#include "iPhone/UI/Chat/HVUIQuerySmsSendStateTableViewCell.h"

#include "Platform/UIKit/UILabel.h"

namespace quenta {

namespace {
std::shared_ptr<UILabel> smsStateLabel(double fontSize) {
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setBackgroundColor(std::nullopt);
    return label;
}
}  // namespace

HVUIQuerySmsSendStateTableViewCell::HVUIQuerySmsSendStateTableViewCell()
    : UITableViewCell(Style::value2, kReuseIdentifier), nameLabel_(smsStateLabel(15)), statusLabel_(smsStateLabel(16)) {
    nameLabel_->setTextColor(UIColor::rgba(0, 0, 1));
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(statusLabel_);
}

// The base class lays out first, so these frames stand. In a row 320 wide the state label starts
// at 130, is 165 wide and ends 25 before the edge.
void HVUIQuerySmsSendStateTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const Size size = bounds().size;
    nameLabel_->setFrame({5, 10, 120, size.height - 20});
    statusLabel_->setFrame({130, 10, size.width - 155, size.height - 20});
}

}  // namespace quenta

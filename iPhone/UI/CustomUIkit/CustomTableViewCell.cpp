/*
 * Adds a head picture and a status mark to a standard cell and shifts its texts clear of them. Use
 * create(): a cell made with the inherited constructor has neither picture.
 */
#include "iPhone/UI/CustomUIkit/CustomTableViewCell.h"

namespace quenta {
namespace {

constexpr int kPersonImageType = 3;

void moveToTextLeft(const std::shared_ptr<UILabel>& label) {
    if (!label) return;
    Rect frame = label->frame();
    frame.origin.x = CustomTableViewCell::kTextLeft;
    label->setFrame(frame);
}

}  // namespace

std::shared_ptr<CustomTableViewCell> CustomTableViewCell::create(Style style, std::string reuseIdentifier) {
    auto cell = std::make_shared<CustomTableViewCell>(style, std::move(reuseIdentifier));
    cell->headerImageView_ = HVUIImageControl::initWithFrameAndImageType(Rect{50, 10, 36, 36}, kPersonImageType);
    cell->statusImgView_ = std::make_shared<UIImageView>(Rect{78, 37, 13.5, 13.5});
    cell->addSubview(cell->headerImageView_);
    cell->addSubview(cell->statusImgView_);
    return cell;
}

// Runs after the base layout, which places the labels. The mark ends at 78 + 13.5 = 91.5, so texts
// at 98 clear it.
void CustomTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    moveToTextLeft(textLabel());
    moveToTextLeft(detailTextLabel());
}

}  // namespace quenta

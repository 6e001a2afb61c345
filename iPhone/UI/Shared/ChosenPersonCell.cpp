/*
 * Lays out one row for a chosen person and refills it as the table reuses it. The constructor
 * fixes frames, fonts and the badge picture; showPerson sets only what differs between people, so
 * a pooled cell and a new one go through the same filling.
 */
#include "iPhone/UI/Shared/ChosenPersonCell.h"

#include "Core/Model/HVModelUniversalContacter.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/GroupLabel.h"

namespace quenta {

namespace {
constexpr double kChosenHeadSide = 36;
constexpr double kChosenBadgeSide = 12;
// Centred vertically: (55 - 36) / 2 = 9.5, so the head spans 10 to 46 across and 9.5 to 45.5 down.
// The badge's origin is 12 back from that corner, at 34, 33.5.
constexpr Rect kHead{{10, (ChosenPersonCell::kHeight - kChosenHeadSide) / 2}, {kChosenHeadSide, kChosenHeadSide}};
}  // namespace

std::shared_ptr<ChosenPersonCell> ChosenPersonCell::cellFor(UITableView& table, HVModelUniversalContacter& person) {
    // The static cast relies on this identifier being used in the table for this class alone.
    auto cell = std::static_pointer_cast<ChosenPersonCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    if (!cell) cell = std::make_shared<ChosenPersonCell>();
    cell->showPerson(person);
    return cell;
}

ChosenPersonCell::ChosenPersonCell()
    : UITableViewCell(Style::defaultStyle, kReuseIdentifier),
      head_(HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, HVUIImageControl::kHeadType, "")),
      registered_(std::make_shared<UIImageView>(
          Rect{kHead.maxX() - kChosenBadgeSide, kHead.maxY() - kChosenBadgeSide, kChosenBadgeSide, kChosenBadgeSide})),
      name_(groupLabel({56, 8, 200, 20}, "", UIFont::systemFontOfSize(16), Palette::rgb(49, 49, 49))),
      number_(groupLabel({56, 30, 200, 17}, "", UIFont::systemFontOfSize(13), Palette::rgb(128, 128, 128))) {
    setSelectionStyle(SelectionStyle::none);
    registered_->setImage(UIImage::imageNamed("status_register.png"));
    // The order matters: the badge comes after the head picture and so is drawn over it.
    for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>>{head_, registered_, name_, number_})
        contentView()->addSubview(part);
}

// Sets every varying part, even to empty or hidden, or a reused cell would show the previous
// person's.
void ChosenPersonCell::showPerson(HVModelUniversalContacter& person) {
    head_->setResourceID(person.photoResId().value_or(""));
    registered_->setHidden(!person.registered());
    const std::string number = person.value().value_or("");
    const std::string stored = person.name().value_or("");
    // Without a stored name the number appears on both lines.
    name_->setText(stored.empty() ? number : stored);
    number_->setText(number);
}

}  // namespace quenta

/*
 * Lays out one member row and fills it from a record. The constructor makes the parts once, and
 * showMember sets every part that varies, so nothing of an earlier member remains in a reused
 * cell. showChosen changes the mark alone, which lets the controller answer a tap without
 * refilling the row.
 */
#include "iPhone/UI/Contacts/MemberChoiceCell.h"

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/GroupLabel.h"

namespace quenta {

namespace {
}  // namespace

// The registered mark starts at 85, 45 and the head picture ends at 93, 57, so the mark covers the
// picture's lower right corner.
MemberChoiceCell::MemberChoiceCell(std::weak_ptr<HVUIImageControlDelegate> headDelegate)
    : UITableViewCell(Style::subtitle, kReuseIdentifier),
      head_(HVUIImageControl::initWithFrameAndImageType(Rect{45, 9, 48, 48}, HVUIImageControl::kHeadType)),
      name_(groupLabel({103, 14, 200, 18}, "", UIFont::systemFontOfSize(16), Palette::rgb(49, 49, 49))),
      number_(groupLabel({103, 36, 200, 15}, "", UIFont::systemFontOfSize(13), Palette::rgb(128, 128, 128))),
      registered_(std::make_shared<UIImageView>(Rect{85, 45, 18, 18})) {
    setSelectionStyle(SelectionStyle::blue);
    head_->setDelegate(std::move(headDelegate));
    registered_->setImage(UIImage::imageNamed("status_register"));
    // The order matters, as the registered mark must be added after the head picture to lie above
    // it. The list type is spelled out because the parts have different classes.
    for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>>{head_, name_, number_, registered_})
        contentView()->addSubview(part);
}

void MemberChoiceCell::showMember(HVModelUniversalContacter& record, int row, bool chosen) {
    showChosen(chosen);
    const auto member = record.groupMember();
    // A record without a group member leaves the number and the picture's resource ID empty rather
    // than failing.
    const std::string loginName = member ? member->loginName().value_or("") : "";
    // The head picture reports a tap by this tag, so it must be set anew for each row the cell
    // serves.
    head_->setTag(row);
    head_->setResourceID(member ? member->headerResID().value_or("") : "");
    // A member the group stores without a name is shown by its number, as the group's other lists do.
    const std::string name = record.name().value_or("");
    const std::string number = ReceivedName::shownIdentifier(loginName);
    name_->setText(name.empty() ? number : name);
    number_->setText(number);
    // The test for an empty login name keeps a member without a number from matching an empty
    // number in the settings.
    const bool isUser = !loginName.empty() && loginName == HVSettings::getInstance()->loginMobileNumber();
    // Shown for the user whatever the stored type, and otherwise only for regType 1. A missing
    // type counts as 0 and hides the mark.
    registered_->setHidden(!isUser && !(member && member->regType().value_or(0) == 1));
}

void MemberChoiceCell::showChosen(bool chosen) {
    imageView()->setImage(UIImage::imageNamed(chosen ? "multi_selected_total" : "multi_selected_default"));
}

}  // namespace quenta

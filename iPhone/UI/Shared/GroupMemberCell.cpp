/*
 * Builds the row's parts once, in the constructor, and then only moves and refills them, so one
 * cell can serve many members. Text is set even where the member has none, and hidden flags are
 * set on both outcomes, because a reused cell still carries the previous member's state.
 * Horizontal positions follow from one offset, which depends on whether members are being chosen.
 * Nothing here reacts to taps; the choice button carries the member's place as its tag.
 */
#include "iPhone/UI/Shared/GroupMemberCell.h"

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/ReceivedName.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/GroupLabel.h"

namespace quenta {

namespace {
constexpr double kRowWidth = 300;
constexpr double kHeadSide = 36;
constexpr double kChoiceWidth = 40;
constexpr double kBadgeSide = 12;
constexpr double kNameWidth = 120;
constexpr double kTitleEnd = 249;
}  // namespace

GroupMemberCell::GroupMemberCell()
    : UITableViewCell(Style::defaultStyle, kReuseIdentifier),
      choice_(std::make_shared<UIButton>(Rect{0, 0, kHeadSide, kHeadSide})),
      head_(HVUIImageControl::initWithFrameImageTypeAndResourceID({0, 0, kHeadSide, kHeadSide}, HVUIImageControl::kHeadType, "")),
      registered_(std::make_shared<UIImageView>(Rect{})),
      badge_(groupLabel({}, "", UIFont::systemFontOfSize(11), UIColor::white(1))),
      name_(groupLabel({}, "", UIFont::systemFontOfSize(16), Palette::rgb(49, 49, 49))),
      number_(groupLabel({}, "", UIFont::systemFontOfSize(13), Palette::rgb(128, 128, 128))),
      mute_(groupLabel({210, 0, 30, 20}, "", UIFont::boldSystemFontOfSize(11), Palette::rgb(220, 0, 0))),
      title_(groupLabel({}, "", UIFont::systemFontOfSize(12), Palette::rgb(128, 128, 128))) {
    choice_->setImage(UIImage::imageNamed("multi_selected_default.png"), UIControl::normal);
    choice_->setImage(UIImage::imageNamed("multi_selected_total.png"), UIControl::selected);
    registered_->setImage(UIImage::imageNamed("status_register.png"));
    badge_->setTextAlignment(UITextAlignment::center);
    title_->setNumberOfLines(2);
    title_->setTextAlignment(UITextAlignment::center);
    auto container = std::make_shared<UIView>(Rect{10, 10, kRowWidth, kHeadSide});
    // Later subviews are drawn over earlier ones, so the registered badge must come after the head
    // picture whose corner it covers.
    for (const std::shared_ptr<UIView>& part :
         std::initializer_list<std::shared_ptr<UIView>>{choice_, head_, registered_, badge_, name_, number_, mute_, title_})
        container->addSubview(part);
    contentView()->addSubview(container);
}

void GroupMemberCell::showMember(const HVModelMessageGroupMember& member, const Look& look) {
    choice_->setHidden(!look.choosing);
    choice_->setTag(look.place);
    choice_->setSelected(look.chosen);
    // The offset the picture, name, number and title start from. The "静音" caption and the badge
    // keep their places, as they are set from the container's left and right ends.
    const double x = look.choosing ? kChoiceWidth : 0;
    head_->setFrame({x, 0, kHeadSide, kHeadSide});
    head_->setResourceID(member.headerResID().value_or(""));
    // The badge's lower right corner meets the picture's: with x 0 it stands at 24, 24, and with x
    // 40 at 64, 24.
    registered_->setFrame({x + kHeadSide - kBadgeSide, kHeadSide - kBadgeSide, kBadgeSide, kBadgeSide});
    registered_->setHidden(member.regType().value_or(0) != 1);

    // The badge is drawn as a small caption: "我" for the user, "群主" for the creator.
    badge_->setHidden(look.badge == Badge::none);
    if (look.badge != Badge::none) {
        const bool self = look.badge == Badge::self;
        // Placed from the right end, the caption starts at 275 for the user and at 254 for the
        // creator.
        const double width = self ? 25 : 46;
        badge_->setFrame({kRowWidth - width, 0, width, 17});
        badge_->setText(self ? "我" : "群主");
        badge_->setBackgroundColor(self ? Palette::kButton : Palette::kDangerButton);
    }

    // 44 normally and 84 while choosing, so the name column ends at 164 or 204.
    const double textX = x + kHeadSide + 8;
    name_->setFrame({textX, 0, kNameWidth, 20});
    name_->setText(member.name().value_or(""));
    number_->setFrame({textX, 20, kNameWidth, 16});
    // Hidden numbers are blanked, not skipped, or the reused row would show the last member's
    // number.
    number_->setText(look.numberShown ? ReceivedName::shownIdentifier(member.loginName().value_or("")) : "");
    mute_->setText(member.forbidSmsDown().value_or(0) == 1 ? "静音" : "");
    // The right edge is fixed at 249, so the title gives up the room the choice button takes: 85
    // points wide normally, 45 while choosing.
    title_->setFrame({textX + kNameWidth, 18, kTitleEnd - textX - kNameWidth, 18});
    title_->setText(member.title().value_or(""));
}

}  // namespace quenta

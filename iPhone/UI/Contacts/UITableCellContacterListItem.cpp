/*
 * Builds a contact row at fixed positions and recolours its texts as the row's state changes. The
 * constructor creates the views once, and the accessors hand them out to be filled. Colours are
 * set in setSelected and setHighlighted, while the editing indent is applied during layout, which
 * setEditing requests.
 */
#include "iPhone/UI/Contacts/UITableCellContacterListItem.h"

#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Base/Palette.h"

namespace quenta {

namespace {
constexpr UIColor kNameColor = Palette::rgb(49, 49, 49);
constexpr UIColor kDetailColor = Palette::rgb(128, 128, 128);
constexpr UIColor kOnlineColor = Palette::rgb(0, 88, 0);

std::shared_ptr<UILabel> contacterLabel(Rect frame, double size, std::optional<UIColor> color) {
    auto made = std::make_shared<UILabel>(frame);
    made->setBackgroundColor(std::nullopt);
    made->setFont(UIFont::systemFontOfSize(size));
    // Without a colour the label keeps its default one; the online label starts so and is coloured
    // by the state setters.
    if (color) made->setTextColor(*color);
    return made;
}
}  // namespace

UITableCellContacterListItem::UITableCellContacterListItem(Style style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      headerImgBtn_(std::make_shared<UIButtonHeader>(Rect{9, 10, 36, 36})),
      headerImgView_(std::make_shared<UIImageView>(Rect{37, 38, 13.5, 13.5})),
      nameLabel_(contacterLabel({55, 10, 200, 18}, 16, kNameColor)),
      detailLabel_(contacterLabel({55, 31, 200, 15}, 13, kDetailColor)),
      onlineLabel_(contacterLabel({}, 12, std::nullopt)),
      bgView_(std::make_shared<UIView>(Rect{0, 62, 320, 50})) {
    bgView_->setHidden(true);
    // The negative y puts the arrow just above the strip: the strip starts at 62, so the arrow
    // covers 58 to 62 in the row. It is a child of the strip and hides with it.
    auto arrow = std::make_shared<UIImageView>(Rect{23, -4, 10, 4});
    arrow->setImage(UIImage::imageNamed("arrow"));
    bgView_->addSubview(arrow);
    // Later views are drawn over earlier ones. The strip goes in first, at the back, and the mark
    // last, because it starts at (37, 38) and overlaps the button, which reaches to (45, 46).
    for (const std::shared_ptr<UIView>& view : std::initializer_list<std::shared_ptr<UIView>>{
             bgView_, headerImgBtn_, nameLabel_, detailLabel_, onlineLabel_, headerImgView_})
        contentView()->addSubview(view);
}

void UITableCellContacterListItem::setSelected(bool selected, bool animated) {
    UITableViewCell::setSelected(selected, animated);
    nameLabel_->setTextColor(selected ? UIColor::white(1) : kNameColor);
    detailLabel_->setTextColor(selected ? UIColor::white(1) : kDetailColor);
    if (selected) onlineLabel_->setTextColor(UIColor::white(1));
}

void UITableCellContacterListItem::setHighlighted(bool highlighted, bool) {
    nameLabel_->setTextColor(highlighted ? UIColor::white(1) : kNameColor);
    detailLabel_->setTextColor(highlighted ? UIColor::white(1) : kDetailColor);
    // Highlight wins over the online state; otherwise the label is green when online and black
    // (white level 0) when not.
    onlineLabel_->setTextColor(highlighted ? UIColor::white(1) : showsOnline_ ? kOnlineColor : UIColor::white(0));
}

void UITableCellContacterListItem::setEditing(bool editing, bool animated) {
    UITableViewCell::setEditing(editing, animated);
    // The indent is applied only in layoutSubviews, so a change of mode has to ask for a layout.
    setNeedsLayout();
}

void UITableCellContacterListItem::layoutSubviews() {
    // The base layout runs first, so that the x set below is the one that remains. Both cases
    // write x, which brings the content back to 0 after editing.
    UITableViewCell::layoutSubviews();
    Rect frame = contentView()->frame();
    frame.origin.x = isEditing() ? kEditingIndent : 0;
    contentView()->setFrame(frame);
}

}  // namespace quenta

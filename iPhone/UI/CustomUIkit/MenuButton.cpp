/*
 * Builds a menu entry's button in two steps: the constructor sets images, titles, insets and the
 * action, then create() attaches the title and icon once a shared_ptr holds the button. Later
 * setSelected() swaps the icon by hand, while the base class picks the title for the state.
 */
#include "iPhone/UI/CustomUIkit/MenuButton.h"

namespace quenta {
namespace {

const char* backgroundImageName(MenuButton::Position position) {
    switch (position) {
        case MenuButton::top: return "qnPoppingTop_Bg.png";
        case MenuButton::middle: return "qnPoppingCenter_Bg.png";
        case MenuButton::bottom: return "qnPoppingBottom_Bg.png";
    }
    // Reached only by a value outside the enum; the constructor then sets no background.
    return nullptr;
}

}  // namespace

std::shared_ptr<MenuButton> MenuButton::create(Rect frame, Position position, const MenuItem& item) {
    auto button = std::make_shared<MenuButton>(frame, position, item);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));  // also joins the title to the button
    button->addSubview(button->iconView_);
    return button;
}

MenuButton::MenuButton(Rect frame, Position position, const MenuItem& item)
    : UIButton(frame), normalImage_(item.icon), selectImage_(item.stateIcon) {
    // The top button is 4 points taller: its contents sit 5 points lower.
    const double drop = position == top ? 5 : 0;
    if (const char* name = backgroundImageName(position)) setBackgroundImage(UIImage::imageNamed(name), normal);
    setTitle(item.title, normal);
    if (item.stateTitle) setTitle(item.stateTitle, selected);
    setTitleColor(UIColor::rgba(0.2, 0.2, 0.2), normal);
    // A top button with an icon gets insets 21, 30, 16, 5; a lower one without an icon gets 16, 5,
    // 16, 5.
    setTitleEdgeInsets(UIEdgeInsets{16 + drop, item.icon ? 30.0 : 5.0, 16, 5});
    if (item.action) addTarget(this, item.action, touchUpInside);
    iconView_ = std::make_shared<UIImageView>(Rect{20, 18 + drop, 25, 22});
    iconView_->setImage(normalImage_);
}

void MenuButton::setSelected(bool selected) {
    UIButton::setSelected(selected);
    // Needs iconView_, which the constructor makes only near its end.
    iconView_->setImage(selected ? selectImage_ : normalImage_);
}

}  // namespace quenta

/*
 * Keeps both looks in its own fields and always draws through the base button's normal state.
 * Setters and selection changes store first, then call refresh, which picks the look.
 */
#include "iPhone/UI/Documents/HVConferenceMemberControlBtn.h"

#include "Platform/UIKit/UIImage.h"

namespace quenta {

HVConferenceMemberControlBtn::HVConferenceMemberControlBtn(Rect frame) : UIButton(frame) {}

void HVConferenceMemberControlBtn::setTitle(std::optional<std::string> title, unsigned state) {
    // Normal is 0 and has no bit to test, hence the comparison.
    if (state == UIControl::normal)
        normalTitle_ = title.value_or("");
    else if (state & UIControl::selected)
        selectTitle_ = title.value_or("");
    refresh();
}

void HVConferenceMemberControlBtn::setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state) {
    if (state == UIControl::normal)
        normalBackground_ = std::move(image);
    else if (state & UIControl::selected)
        selectBackground_ = std::move(image);
    refresh();
}

void HVConferenceMemberControlBtn::setSelected(bool selected) {
    // The base must hold the new selection before refresh reads it.
    UIButton::setSelected(selected);
    refresh();
}

void HVConferenceMemberControlBtn::refresh() {
    const bool chosen = isSelected();
    // Title and picture fall back separately, so a button may change only its title.
    const std::string& title = chosen && !selectTitle_.empty() ? selectTitle_ : normalTitle_;
    const auto& background = chosen && selectBackground_ ? selectBackground_ : normalBackground_;
    // The base versions are named because the class's own setters would call refresh again without
    // end.
    UIButton::setTitle(title, UIControl::normal);
    UIButton::setBackgroundImage(background, UIControl::normal);
}

}  // namespace quenta

/*
 * Dresses a plain button in code and wraps it as the custom view of a bar button item.
 */
#include "iPhone/UI/Shared/SmallBarButton.h"

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

std::shared_ptr<UIBarButtonItem> smallBarButton(const std::string& title, std::function<void()> action) {
    auto button = std::make_shared<UIButton>(Rect{0, 0, 51, 32});
    button->setTitle(title, UIControl::normal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
    // Without the picture the button still works, showing its title alone.
    if (const auto background = UIImage::imageNamed("btn_qnFont_Bg"))
        button->setBackgroundImage(background->stretchableImageWithLeftCapWidth(19, 16), UIControl::normal);
    // The action must not be empty, since calling an empty std::function throws.
    button->addTarget(nullptr, [action = std::move(action)](UIControl&) { action(); }, UIControl::touchUpInside);
    return std::make_shared<UIBarButtonItem>(button);
}

}  // namespace quenta

/*
 * Wraps a styled button in a bar item and forwards its tap to the given action.
 */
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

std::shared_ptr<UIBarButtonItem> makeBackButtonItem(std::function<void()> action, const std::string& title) {
    auto back = std::make_shared<UIButton>(Rect{0, 0, 51, 32});
    back->setTitle(title, UIControl::normal);
    back->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
    back->setBackgroundImage(UIImage::imageNamed("btn_qnReturn_Bg")->stretchableImageWithLeftCapWidth(18, 15),
                             UIControl::normal);
    // The button is its own target, and the closure owns the action. The action is called
    // unchecked, so it must not be an empty function.
    back->addTarget(back.get(), [action = std::move(action)](UIControl&) { action(); }, UIControl::touchUpInside);
    return std::make_shared<UIBarButtonItem>(back);
}

}  // namespace quenta

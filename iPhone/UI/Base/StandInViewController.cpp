/*
 * Fills the screen with one centred label, 44 points high at the view's top, showing the title
 * held when the view loads.
 */
#include "iPhone/UI/Base/StandInViewController.h"

#include "Platform/UIKit/UILabel.h"

namespace quenta {

StandInViewController::StandInViewController(std::string title) { setTitle(std::move(title)); }

void StandInViewController::viewDidLoad() {
    auto label = std::make_shared<UILabel>(Rect{0, 0, view()->frame().size.width, 44});
    label->setText(title());
    label->setTextAlignment(UITextAlignment::center);
    view()->addSubview(label);
}

}  // namespace quenta

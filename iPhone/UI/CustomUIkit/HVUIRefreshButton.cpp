/*
 * Swaps a button's picture for a turning spinner and back. The spinner's own animating flag is the
 * state that startRefresh and stopRefresh both test, so a repeated call does nothing.
 */
#include "iPhone/UI/CustomUIkit/HVUIRefreshButton.h"

#include <algorithm>

namespace quenta {

std::shared_ptr<HVUIRefreshButton> HVUIRefreshButton::create(Rect frame) {
    auto button = std::make_shared<HVUIRefreshButton>(frame);
    button->addSubview(button->spinner_);
    return button;
}

HVUIRefreshButton::HVUIRefreshButton(Rect frame) : UIButton(frame) {}

void HVUIRefreshButton::layoutSubviews() {
    UIButton::layoutSubviews();
    const Rect box = bounds();
    const double side = std::min({box.size.width, box.size.height, kMaxSpinnerSide});
    spinner_->setBounds(Rect{0, 0, side, side});
    spinner_->setCenter(Point{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
}

void HVUIRefreshButton::startRefresh() {
    if (spinner_->isAnimating()) return;
    spinner_->startAnimating();
    // Kept before it is cleared. The check above stops a second start from storing the null
    // picture over the real one.
    normalImage_ = imageForState(normal);
    setImage(nullptr, normal);
}

void HVUIRefreshButton::stopRefresh() {
    if (!spinner_->isAnimating()) return;
    setImage(normalImage_, normal);
    spinner_->stopAnimating();
}

}  // namespace quenta

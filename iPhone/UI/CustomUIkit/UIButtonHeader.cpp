/*
 * Swaps the button's picture view, detaching the old one first so that two pictures never stack
 * up.
 */
#include "iPhone/UI/CustomUIkit/UIButtonHeader.h"

namespace quenta {

void UIButtonHeader::setHeaderImageView(std::shared_ptr<UIImageView> view) {
    if (headerImageView_) headerImageView_->removeFromSuperview();
    headerImageView_ = std::move(view);
    if (headerImageView_) addSubview(headerImageView_);
}

}  // namespace quenta

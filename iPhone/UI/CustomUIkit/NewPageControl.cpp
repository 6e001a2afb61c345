/*
 * Redraws the page control's dots after a new image, a page change or the end of a touch. For the
 * last two the base class runs first, so updateDots() reads the page it settled on.
 */
#include "iPhone/UI/CustomUIkit/NewPageControl.h"

#include "Platform/UIKit/UIImageView.h"

namespace quenta {

void NewPageControl::setImagePageStateNormal(std::shared_ptr<UIImage> image) {
    imagePageStateNormal_ = std::move(image);
    updateDots();
}

void NewPageControl::setImagePageStateHighlighted(std::shared_ptr<UIImage> image) {
    imagePageStateHighlighted_ = std::move(image);
    updateDots();
}

void NewPageControl::setCurrentPage(int page) {
    UIPageControl::setCurrentPage(page);
    updateDots();
}

void NewPageControl::endTracking(const UITouch& touch) {
    UIPageControl::endTracking(touch);
    updateDots();
}

void NewPageControl::updateDots() {
    if (!imagePageStateNormal_ && !imagePageStateHighlighted_) return;
    // Counts all subviews, image views or not, so a dot's page is its place among them.
    int page = 0;
    for (const auto& view : subviews()) {
        if (auto dot = std::dynamic_pointer_cast<UIImageView>(view)) {
            // With just one of the images set, dots of the other kind get a null image.
            dot->setImage(page == currentPage() ? imagePageStateNormal_ : imagePageStateHighlighted_);
        }
        ++page;
    }
}

}  // namespace quenta

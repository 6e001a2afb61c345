/*
 * Keeps one image view per page as a subview, so a subview's index is its page number. Changing
 * the page count adds or removes dots at the end and pulls the current page into range; layout and
 * drawing then both walk the subviews in order. A tap goes through the virtual setCurrentPage and
 * is the only path here that sends valueChanged.
 */
#include "Platform/UIKit/UIPageControl.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

void UIPageControl::setNumberOfPages(int pages) {
    numberOfPages_ = std::max(0, pages);
    while (static_cast<int>(subviews().size()) > numberOfPages_) subviews().back()->removeFromSuperview();
    while (static_cast<int>(subviews().size()) < numberOfPages_) addSubview(std::make_shared<UIImageView>());
    // Going from 5 pages to 3 while on page 4 leaves page 2 current; with no pages it is 0.
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, numberOfPages_ - 1));
    updateVisibility();
    setNeedsLayout();
}

void UIPageControl::setCurrentPage(int page) {
    currentPage_ = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
    setNeedsDisplay();
}

void UIPageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    updateVisibility();
}

void UIPageControl::updateVisibility() {
    if (hidesForSinglePage_) setHidden(numberOfPages_ <= 1);
}

double UIPageControl::dotCentreX(int page) const {
    // Three dots make a row of 16 * 2 + 7 = 39. In bounds 100 wide starting at 0 their centres
    // fall at 34, 50 and 66.
    const double rowWidth = kDotSpacing * (numberOfPages_ - 1) + kDotSize;
    return bounds().minX() + (bounds().size.width - rowWidth) / 2 + kDotSize / 2 + kDotSpacing * page;
}

void UIPageControl::layoutSubviews() {
    const double y = bounds().minY() + (bounds().size.height - kDotSize) / 2;
    int page = 0;
    for (const auto& dot : subviews()) dot->setFrame(makeRect(dotCentreX(page++) - kDotSize / 2, y, kDotSize, kDotSize));
}

void UIPageControl::drawContent(Canvas& canvas) const {
    int page = 0;
    for (const auto& view : subviews()) {
        const auto dot = std::dynamic_pointer_cast<UIImageView>(view);
        if (dot && !dot->image() && !dot->isHidden()) {
            canvas.fillRoundedRect(dot->frame(), kDotSize / 2, UIColor::white(page == currentPage_ ? 0.25 : 0.75));
        }
        // Counts skipped dots too, so the number still matches the subview's index.
        ++page;
    }
}

void UIPageControl::endTracking(const UITouch& touch) {
    if (!touchIsInside(touch) || numberOfPages_ == 0) return;
    const int before = currentPage_;
    setCurrentPage(currentPage_ + (touch.locationInView(this).x > dotCentreX(currentPage_) ? 1 : -1));
    // A tap past either end is clamped back to the same page and sends nothing.
    if (currentPage_ != before) sendActionsForControlEvents(valueChanged);
}

}  // namespace quenta

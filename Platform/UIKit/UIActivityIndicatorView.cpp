#include "Platform/UIKit/UIActivityIndicatorView.h"

namespace quenta {

UIActivityIndicatorView::UIActivityIndicatorView(Style style) : UIView(Rect{{}, sizeForStyle(style)}), style_(style) {
    setUserInteractionEnabled(false);
    updateVisibility();
}

Size UIActivityIndicatorView::sizeForStyle(Style style) {
    return style == Style::whiteLarge ? Size{37, 37} : Size{20, 20};
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(Style style) {
    style_ = style;
    setBounds({bounds().origin, sizeForStyle(style)});
}

void UIActivityIndicatorView::setColor(std::optional<UIColor> color) {
    color_ = color;
    setNeedsDisplay();
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    updateVisibility();
}

void UIActivityIndicatorView::startAnimating() {
    animating_ = true;
    updateVisibility();
}

void UIActivityIndicatorView::stopAnimating() {
    animating_ = false;
    updateVisibility();
}

void UIActivityIndicatorView::updateVisibility() {
    if (hidesWhenStopped_) setHidden(!animating_);
    setNeedsDisplay();
}

}  // namespace quenta

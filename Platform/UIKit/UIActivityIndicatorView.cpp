/*
 * Draws a spinner as a ring of fading bars and ties its hidden state to its animating flag. The
 * constructor, startAnimating(), stopAnimating() and setHidesWhenStopped() all end in
 * updateVisibility(), which settles both hiding and redrawing. No time enters the drawing, so the
 * same state gives the same picture.
 */
#include "Platform/UIKit/UIActivityIndicatorView.h"

#include <algorithm>
#include <numbers>

#include "Platform/UIKit/Canvas.h"

namespace quenta {

UIActivityIndicatorView::UIActivityIndicatorView(Style style) : UIView(Rect{{}, sizeForStyle(style)}), style_(style) {
    setUserInteractionEnabled(false);
    // Hides a new spinner at once, as it starts stopped with hidesWhenStopped_ set.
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
    // With hidesWhenStopped_ off, the hidden state is left as it was.
    if (hidesWhenStopped_) setHidden(!animating_);
    setNeedsDisplay();
}

void UIActivityIndicatorView::drawContent(Canvas& canvas) const {
    constexpr int kSpokes = 12;
    const Rect box = bounds();
    const double side = std::min(box.size.width, box.size.height);
    const double length = side * 0.28, width = side * 0.09;
    UIColor colour = color_.value_or(style_ == Style::gray ? UIColor::gray() : UIColor::white(1));
    const double alpha = colour.alpha;
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // Each bar turns from the unrotated canvas; without save and restore the angles would add
        // up.
        canvas.save();
        canvas.translate(box.center().x, box.center().y);
        canvas.concatenate(AffineTransform::rotation(2 * std::numbers::pi * spoke / kSpokes));
        // Works from the saved alpha, as colour.alpha is overwritten each turn: full at spoke 0,
        // 0.65 of it at spoke 6.
        colour.alpha = alpha * (1 - 0.7 * spoke / kSpokes);
        canvas.fillRoundedRect({{-width / 2, -side / 2}, {width, length}}, width / 2, colour);
        canvas.restore();
    }
}

}  // namespace quenta

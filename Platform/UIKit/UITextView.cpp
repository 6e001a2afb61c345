#include "Platform/UIKit/UITextView.h"

#include <algorithm>
#include <limits>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

UITextView::UITextView(Rect frame) : UIScrollView(frame) { updateContentSize(); }

void UITextView::setText(std::string text) {
    content_.setText(std::move(text));
    updateContentSize();
}

void UITextView::setFont(UIFont font) {
    font_ = std::move(font);
    updateContentSize();
}

void UITextView::setTextColor(UIColor color) {
    textColor_ = color;
    setNeedsDisplay();
}

void UITextView::setTextAlignment(UITextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void UITextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable) resignFirstResponder();
}

void UITextView::setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) {
    delegate_ = delegate;
    UIScrollView::setDelegate(delegate);
}

void UITextView::insertText(std::string_view text) { change(content_.selectedRange(), text); }

void UITextView::deleteBackward() {
    if (!editable_) return;
    willDeleteBackward();
    const TextRange range = content_.backspaceRange();
    if (auto delegate = delegate_.lock()) delegate->textViewWillDeleteBackward(*this, range);
    if (range.length > 0) change(range, {});
}

void UITextView::change(TextRange range, std::string_view replacement) {
    if (!editable_) return;
    const TextRange safe = content_.clamped(range);
    if (auto delegate = delegate_.lock(); delegate && !delegate->shouldChangeTextInRange(*this, safe, replacement)) return;
    content_.replace(safe, replacement);
    updateContentSize();
    if (auto delegate = delegate_.lock()) delegate->textViewDidChange(*this);
}

bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!editable_) return false;
    if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
    if (!UIKeyboard::shared().showForTextInput([this] { return UIScrollView::becomeFirstResponder(); })) return false;
    if (auto delegate = delegate_.lock()) delegate->textViewDidBeginEditing(*this);
    return true;
}

bool UITextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldEndEditing(*this)) return false;
    UIScrollView::resignFirstResponder();
    UIKeyboard::shared().textInputDidResign();
    if (auto delegate = delegate_.lock()) delegate->textViewDidEndEditing(*this);
    return true;
}

double UITextView::contentHeightForWidth(double width) const {
    const auto& measurer = TextMeasurer::current();
    const double wrapWidth = std::max(0.0, width - 2 * kTextInset);
    const double textHeight =
        content_.text().empty()
            ? measurer.lineHeight(font_)
            : measurer.measure(content_.text(), font_, {wrapWidth, std::numeric_limits<double>::max()},
                               UILineBreakMode::wordWrap).height;
    return textHeight + 2 * kTextInset;
}

void UITextView::updateContentSize() {
    setContentSize({bounds().size.width, contentHeightForWidth(bounds().size.width)});
}

void UITextView::layoutSubviews() { updateContentSize(); }

void UITextView::drawContent(Canvas& canvas) const {
    const std::string shown = secureTextEntry_ ? content_.bullets() : content_.text();
    if (shown.empty()) return;
    const TextStyle style{font_, textColor_, textAlignment_, UILineBreakMode::wordWrap};
    canvas.drawText(shown, style,
                    {{kTextInset, kTextInset},
                     {std::max(0.0, bounds().size.width - 2 * kTextInset), std::max(0.0, contentSize().height - 2 * kTextInset)}});
}

void UITextView::touchesEnded(const UITouch& touch) {
    if (pointInside(touch.locationInView(this))) becomeFirstResponder();
}

}  // namespace quenta

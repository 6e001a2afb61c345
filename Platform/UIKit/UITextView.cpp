/*
 * Edits and draws wrapped text inside a scroll view whose content size is recomputed from the
 * text. Typing and deletion pass through change(), which checks editability, asks the delegate,
 * replaces, resizes and then reports; compositions pass through compose(), which resizes and
 * reports without asking. Height, caret and underline are measured with the same font, insets and
 * word wrapping that drawContent uses, so a change to one of these has to be made in all of them.
 */
#include "Platform/UIKit/UITextView.h"

#include <algorithm>
#include <limits>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/TextCaret.h"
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
    // The delegate is stored twice: delegate_ keeps the text view's own type for the questions
    // asked here, and the base class is given it for the scrolling calls.
    UIScrollView::setDelegate(delegate);
}

void UITextView::insertText(std::string_view text) {
    const bool composing = content_.markedRange().has_value();
    change(content_.insertionRange(), text);
    if (composing && content_.markedRange()) setMarkedText({});  // a refused commit ends the composition
}

void UITextView::moveCaret(EditableText::CaretMove move, bool extend) {
    content_.moveCaret(move, extend);
    TextCaret::restart();
    setNeedsDisplay();
}

void UITextView::deleteForward() {
    const TextRange range = content_.deleteForwardRange();
    if (range.length > 0) change(range, {});
}

void UITextView::setMarkedText(std::string_view text) {
    if (!editable_) return;
    compose(text);
    TextCaret::restart();
}

void UITextView::compose(std::string_view text) {
    content_.setMarkedText(text);
    updateContentSize();
    setNeedsDisplay();
    if (auto delegate = delegate_.lock()) delegate->textViewDidChangeComposition(*this);
}

Rect UITextView::caretRect() const {
    // The caret stands where the drawing puts the character after it: the same measurer, width and
    // word wrapping as drawContent.
    const auto& measurer = TextMeasurer::current();
    const double wrapWidth = std::max(0.0, bounds().size.width - 2 * kTextInset);
    // Selections count UTF-16 units but the measurer is given a byte offset, so the prefix's size
    // converts: after é, which is one unit, the offset is 2 in UTF-8 text.
    const size_t offset = content_.prefix(content_.selectedRange().end()).size();
    const Point caret = measurer.caretPosition(content_.text(), font_, wrapWidth, UILineBreakMode::wordWrap, offset);
    return {{kTextInset + caret.x, kTextInset + caret.y}, {2, measurer.lineHeight(font_)}};
}

void UITextView::deleteBackward() {
    if (!editable_) return;
    // The hook runs before the range is computed, so if a subclass changes the text or selection
    // there, the range still fits the current text.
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
    // Resized before the report, so a delegate that reads the content size in textViewDidChange
    // gets the one for the new text.
    updateContentSize();
    TextCaret::restart();
    setNeedsDisplay();
    if (auto delegate = delegate_.lock()) delegate->textViewDidChange(*this);
}

bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!editable_) return false;
    if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
    if (!UIKeyboard::shared().showForTextInput([this] { return UIScrollView::becomeFirstResponder(); })) return false;
    TextCaret::restart();
    setNeedsDisplay();
    if (auto delegate = delegate_.lock()) delegate->textViewDidBeginEditing(*this);
    return true;
}

bool UITextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldEndEditing(*this)) return false;
    UIScrollView::resignFirstResponder();
    // compose() is called directly because setMarkedText does nothing once the view is not
    // editable, and setEditable(false) clears that flag before it resigns. Going through
    // setMarkedText would then leave the composition in the text.
    if (content_.markedRange()) compose({});  // an unfinished composition goes
    setNeedsDisplay();
    UIKeyboard::shared().textInputDidResign();
    if (auto delegate = delegate_.lock()) delegate->textViewDidEndEditing(*this);
    return true;
}

double UITextView::contentHeightForWidth(double width) const {
    const auto& measurer = TextMeasurer::current();
    // A width of 320 wraps at 304; three lines of 20 then give 60 + 16 = 76. Widths below 16 wrap
    // at 0 rather than at a negative width.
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

// A new width wraps the text differently, so each layout measures the height again.
void UITextView::layoutSubviews() { updateContentSize(); }

void UITextView::drawContent(Canvas& canvas) const {
    // Drawn before the early return below, so an empty focused view still shows its caret.
    if (isFirstResponder() && TextCaret::isOn() && content_.selectedRange().length == 0) {
        canvas.fillRoundedRect(caretRect(), 0, UIColor::rgba(0.26, 0.45, 0.95));
    }
    const std::string shown = secureTextEntry_ ? content_.bullets() : content_.text();
    if (shown.empty()) return;
    const TextStyle style{font_, textColor_, textAlignment_, UILineBreakMode::wordWrap};
    canvas.drawText(shown, style,
                    {{kTextInset, kTextInset},
                     {std::max(0.0, bounds().size.width - 2 * kTextInset), std::max(0.0, contentSize().height - 2 * kTextInset)}});
    if (const auto marked = content_.markedRange(); marked && !secureTextEntry_) underline(canvas, *marked);
}

void UITextView::underline(Canvas& canvas, TextRange range) const {
    // Under each line the range covers: from its start (or the line's left) to its end (or the
    // line's right), where the drawing puts those characters.
    const auto& measurer = TextMeasurer::current();
    const double wrapWidth = std::max(0.0, bounds().size.width - 2 * kTextInset);
    const double lineHeight = measurer.lineHeight(font_);
    const auto at = [&](size_t units) {
        return measurer.caretPosition(content_.text(), font_, wrapWidth, UILineBreakMode::wordWrap, content_.prefix(units).size());
    };
    const Point from = at(range.location);
    const Point to = at(range.end());
    // With lines of 20 and a wrap width of 304, a range from (250, 0) to (40, 20) is underlined
    // from 250 to 304 on the first line and from 0 to 40 on the second. A range that ends at the
    // very start of a line has a right edge of 0 there, so the width test skips that line.
    for (double top = from.y; top <= to.y; top += lineHeight) {
        const double left = top == from.y ? from.x : 0;
        const double right = top + lineHeight > to.y ? to.x : wrapWidth;
        if (right > left) canvas.fillRoundedRect({{kTextInset + left, kTextInset + top + lineHeight - 1}, {right - left, 1}}, 0, textColor_);
    }
}

void UITextView::touchesEnded(const UITouch& touch) {
    // The touch counts only if it lifts inside the view; a view that is not editable then refuses
    // focus in becomeFirstResponder.
    if (pointInside(touch.locationInView(this))) becomeFirstResponder();
}

}  // namespace quenta

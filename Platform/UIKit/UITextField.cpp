#include "Platform/UIKit/UITextField.h"

#include <algorithm>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIKeyboard.h"

namespace quenta {

void UITextField::setText(std::string text) {
    editable_.setText(std::move(text));
    setNeedsDisplay();
}

void UITextField::insertText(std::string_view text) { change(editable_.selectedRange(), text); }

void UITextField::deleteBackward() {
    const TextRange range = editable_.backspaceRange();
    if (auto delegate = delegate_.lock()) delegate->textFieldWillDeleteBackward(*this, range);
    if (range.length > 0) change(range, {});
}

void UITextField::returnKeyPressed() {
    if (auto delegate = delegate_.lock()) delegate->textFieldShouldReturn(*this);
}

void UITextField::clearButtonPressed() {
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldClear(*this)) return;
    setText({});
    sendActionsForControlEvents(editingChanged);
}

void UITextField::change(TextRange range, std::string_view replacement) {
    const TextRange safe = editable_.clamped(range);
    if (auto delegate = delegate_.lock(); delegate && !delegate->shouldChangeCharactersInRange(*this, safe, replacement)) {
        return;
    }
    editable_.replace(safe, replacement);
    setNeedsDisplay();
    sendActionsForControlEvents(editingChanged);
}

bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this)) return false;
    if (!UIKeyboard::shared().showForTextInput([this] { return UIControl::becomeFirstResponder(); })) return false;
    if (auto delegate = delegate_.lock()) delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(editingDidBegin);
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldEndEditing(*this)) return false;
    UIControl::resignFirstResponder();
    UIKeyboard::shared().textInputDidResign();
    if (auto delegate = delegate_.lock()) delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(editingDidEnd);
    return true;
}

void UITextField::endTracking(const UITouch& touch) {
    if (touchIsInside(touch)) becomeFirstResponder();
}

void UITextField::drawContent(Canvas& canvas) const {
    const Rect box = bounds();
    if (borderStyle == BorderStyle::roundedRect) canvas.fillRoundedRect(box, kRoundedCornerRadius, UIColor::white(1));
    if (borderStyle != BorderStyle::none) {
        canvas.strokeRoundedRect(box, borderStyle == BorderStyle::roundedRect ? kRoundedCornerRadius : 0, 1, UIColor::white(0.6));
    }
    const bool placeholderShown = text().empty();
    const std::string shown = placeholderShown ? placeholder : secureTextEntry ? editable_.bullets() : text();
    if (shown.empty()) return;
    const double inset = borderStyle == BorderStyle::none ? 0 : kTextInset;
    const double lineHeight = TextMeasurer::current().lineHeight(font);
    double y = box.minY();
    if (contentVerticalAlignment == VerticalAlignment::center) y += (box.size.height - lineHeight) / 2;
    if (contentVerticalAlignment == VerticalAlignment::bottom) y += box.size.height - lineHeight;
    const TextStyle style{font, placeholderShown ? UIColor::white(0.7) : textColor, textAlignment,
                          UILineBreakMode::tailTruncation};
    canvas.drawText(shown, style, {{box.minX() + inset, y}, {std::max(0.0, box.size.width - 2 * inset), lineHeight}});
}

}  // namespace quenta

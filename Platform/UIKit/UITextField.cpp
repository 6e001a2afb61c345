#include "Platform/UIKit/UITextField.h"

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

}  // namespace quenta

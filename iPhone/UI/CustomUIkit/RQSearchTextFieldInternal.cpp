/*
 * Passes each text-field event to a weakly held user delegate, locked afresh for every call so
 * that it stays alive until the call returns. With no live delegate the yes/no questions answer
 * true and the notifications do nothing. Return is the one event with work of its own: once the
 * user's delegate has agreed, the field itself is told to search or to finish.
 */
#include "iPhone/UI/CustomUIkit/RQSearchTextFieldInternal.h"

#include "iPhone/UI/CustomUIkit/RQSearchTextField.h"

namespace quenta {

bool RQSearchTextFieldInternal::textFieldShouldBeginEditing(UITextField& field) {
    const auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldBeginEditing(field);
}

void RQSearchTextFieldInternal::textFieldDidBeginEditing(UITextField& field) {
    if (const auto delegate = delegate_.lock()) delegate->textFieldDidBeginEditing(field);
}

bool RQSearchTextFieldInternal::textFieldShouldEndEditing(UITextField& field) {
    const auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldEndEditing(field);
}

void RQSearchTextFieldInternal::textFieldDidEndEditing(UITextField& field) {
    if (const auto delegate = delegate_.lock()) delegate->textFieldDidEndEditing(field);
}

bool RQSearchTextFieldInternal::shouldChangeCharactersInRange(UITextField& field, TextRange range,
                                                              std::string_view replacement) {
    const auto delegate = delegate_.lock();
    return !delegate || delegate->shouldChangeCharactersInRange(field, range, replacement);
}

bool RQSearchTextFieldInternal::textFieldShouldClear(UITextField& field) {
    const auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldClear(field);
}

bool RQSearchTextFieldInternal::textFieldShouldReturn(UITextField& field) {
    // A refusal leaves before either field action, so it stops the search along with the return.
    // Without a delegate the condition is false and the field goes on.
    if (const auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldReturn(field)) return false;
    if (textField_.searchesAutomatically()) {
        textField_.doneAction();
    } else {
        textField_.search();
    }
    return true;
}

}  // namespace quenta

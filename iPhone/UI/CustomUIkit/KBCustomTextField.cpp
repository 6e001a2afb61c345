/*
 * Wraps the field's focus changes with calls to a weakly held delegate: after the base call on
 * gaining focus, before it on resigning.
 */
#include "iPhone/UI/CustomUIkit/KBCustomTextField.h"

namespace quenta {

bool KBCustomTextField::becomeFirstResponder() {
    const bool accepted = UITextField::becomeFirstResponder();
    if (const auto delegate = kbDelegate_.lock()) delegate->keyboardShow(*this);
    return accepted;
}

bool KBCustomTextField::resignFirstResponder() {
    if (!isFirstResponder()) return false;
    if (const auto delegate = kbDelegate_.lock()) delegate->keyboardHide(*this);
    return UITextField::resignFirstResponder();
}

}  // namespace quenta

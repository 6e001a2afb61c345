/*
 * Passes a backspace on to the text view's delegate if a runtime cast finds that it has the
 * extended type.
 */
#include "iPhone/UI/CustomUIkit/JXBackspaceFriendlyTextView.h"

namespace quenta {

void JXBackspaceFriendlyTextView::willDeleteBackward() {
    if (!isFirstResponder()) return;
    if (auto delegate = std::dynamic_pointer_cast<JXBackspaceFriendlyTextViewDelegate>(textViewDelegate())) {
        delegate->customTextView(*this, selectedRange());
    }
}

}  // namespace quenta

#pragma once

#include "Platform/UIKit/TextRange.h"
#include "Platform/UIKit/UITextViewDelegate.h"

namespace quenta {

class JXBackspaceFriendlyTextView;

// A text view's delegate that also hears of every backspace.
class JXBackspaceFriendlyTextViewDelegate : public UITextViewDelegate {
public:
    // Optional: each backspace while the view has the focus, before anything is deleted (also on
    // an empty text), with the view's selected range as it is then.
    virtual void customTextView(JXBackspaceFriendlyTextView& /*textView*/, TextRange /*willDeleteTextInRange*/) {}
};

}  // namespace quenta
